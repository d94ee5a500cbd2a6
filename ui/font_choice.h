// Taking the font the user picked in the font dialog into the shared output font.
#pragma once

class wxFont;

// Copies face name, style, underline, weight and point size of chosen into target, in that order;
// family and encoding stay those of target. Returns the new point size.
int take_chosen_font(wxFont* target, const wxFont& chosen);
