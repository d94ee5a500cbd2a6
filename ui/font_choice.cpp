// Taking the font the user picked in the font dialog into the shared output font.
#include "ui/font_choice.h"

#include <wx/font.h>

int take_chosen_font(wxFont* target, const wxFont& chosen) {
    target->SetFaceName(chosen.GetFaceName());
    target->SetStyle(chosen.GetStyle());
    target->SetUnderlined(chosen.GetUnderlined());
    target->SetWeight(chosen.GetWeight());
    int size = chosen.GetPointSize();
    target->SetPointSize(size);
    return size;
}
