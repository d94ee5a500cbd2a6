// Asking the player for a font and taking the one picked into the shared output font.
#include "ui/font_choice.h"

#include <wx/fontdata.h>
#include <wx/fontdlg.h>
#include <wx/fontutil.h>

#include <utility>

#include "core/profile.h"

namespace {

std::optional<wxFont> run_font_dialog(wxWindow* parent, const wxFont& initial) {
    wxFontData data;
    data.SetInitialFont(initial);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.GetFontData().GetChosenFont();
}

FontAsker& ReplacementAsker() {
    static FontAsker asker;
    return asker;
}

}  // namespace

std::optional<wxFont> ask_for_font(wxWindow* parent, const wxFont& initial) {
    const FontAsker& replacement = ReplacementAsker();
    return replacement ? replacement(parent, initial) : run_font_dialog(parent, initial);
}

FontAsker set_font_asker(FontAsker asker) {
    FontAsker previous = std::move(ReplacementAsker());
    ReplacementAsker() = std::move(asker);
    return previous;
}

bool is_usable_font(const wxFont& chosen) {
    if (!chosen.IsOk()) return false;
    // The font chooser can confirm a search that matched nothing; the toolkit then builds the
    // chosen font from no description, which leaves a size of 0. A font can also hold no
    // description at all, and then every getter complains to the log: look before asking.
    const wxNativeFontInfo* native = chosen.GetNativeFontInfo();
    if (native == nullptr || native->description == nullptr) return false;
    const int size = chosen.GetPointSize();
    return !chosen.GetFaceName().empty() && size >= kMinStoredFontSize &&
           size <= kMaxStoredFontSize;
}

int take_chosen_font(wxFont* target, const wxFont& chosen) {
    target->SetFaceName(chosen.GetFaceName());
    target->SetStyle(chosen.GetStyle());
    target->SetUnderlined(chosen.GetUnderlined());
    target->SetWeight(chosen.GetWeight());
    int size = chosen.GetPointSize();
    target->SetPointSize(size);
    return size;
}
