// Asking the player for a font and taking the one picked into the shared output font.
#include "ui/font_choice.h"

#include <wx/fontdata.h>
#include <wx/fontdlg.h>
#include <wx/fontutil.h>

#include <utility>

#include "core/profile.h"

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gtk/gtk.h>

namespace {

bool chooser_holds_a_font(GtkFontChooser* chooser) {
    PangoFontDescription* desc = gtk_font_chooser_get_font_desc(chooser);
    if (desc == nullptr) return false;
    const char* family = pango_font_description_get_family(desc);
    const bool held = family != nullptr && family[0] != '\0';
    pango_font_description_free(desc);
    return held;
}

// Runs where the toolkit's blocked handler would: this answer goes no further, and the one
// decided here is given again with that handler let through and this one held back.
void take_response(GtkDialog* dialog, int response, gpointer toolkit_handler) {
    const gulong toolkit = GPOINTER_TO_SIZE(toolkit_handler);
    g_signal_stop_emission_by_name(dialog, "response");
    if (response == GTK_RESPONSE_OK && !chooser_holds_a_font(GTK_FONT_CHOOSER(dialog))) {
        response = GTK_RESPONSE_CANCEL;
    }
    g_signal_handlers_block_by_func(dialog, reinterpret_cast<gpointer>(take_response),
                                    toolkit_handler);
    g_signal_handler_unblock(dialog, toolkit);
    gtk_dialog_response(dialog, response);
    g_signal_handler_block(dialog, toolkit);
    g_signal_handlers_unblock_by_func(dialog, reinterpret_cast<gpointer>(take_response),
                                      toolkit_handler);
}

// Enter typed right after a search that matches nothing confirms the dialog: the Select button
// finishes its press a moment later, once the search has emptied the font list, and the
// toolkit's handler then builds the chosen font from the chooser's missing description, which
// logs a row of complaints. Such a confirmation is turned into Cancel before that handler sees
// it. Should the handler not be found, nothing is changed: the chosen font is checked later on.
void cancel_confirmation_without_font(wxFontDialog* dialog) {
    auto* widget = static_cast<GtkWidget*>(dialog->GetHandle());
    if (widget == nullptr || !GTK_IS_FONT_CHOOSER(widget) || !GTK_IS_DIALOG(widget)) return;
    const gulong toolkit = g_signal_handler_find(
        widget, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
        g_signal_lookup("response", GTK_TYPE_DIALOG), 0, nullptr, nullptr, dialog);
    if (toolkit == 0) return;
    g_signal_handler_block(widget, toolkit);
    g_signal_connect(widget, "response", G_CALLBACK(take_response), GSIZE_TO_POINTER(toolkit));
}

std::optional<wxFont> run_font_dialog(wxWindow* parent, const wxFont& initial) {
    wxFontData data;
    data.SetInitialFont(initial);
    wxFontDialog dialog(parent, data);
    cancel_confirmation_without_font(&dialog);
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
