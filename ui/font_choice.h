// Asking the player for a font and taking the one picked into the shared output font.
#pragma once
#include <wx/font.h>

#include <functional>
#include <optional>

class wxWindow;

// Shows a font dialog over parent, starting at initial; the chosen font when OK was pressed,
// nothing when the dialog was cancelled or confirmed while it held no font. Replaceable so tests
// can answer in the dialog's place.
using FontAsker = std::function<std::optional<wxFont>(wxWindow* parent, const wxFont& initial)>;

std::optional<wxFont> ask_for_font(wxWindow* parent, const wxFont& initial);
// Replaces the asker; returns the previous one. An empty function restores the real dialog.
FontAsker set_font_asker(FontAsker asker);

// True when chosen can become the shared output font: a font with a face name and a point size
// the settings store keeps. Asks nothing of the font that would make the toolkit complain.
bool is_usable_font(const wxFont& chosen);

// Copies face name, style, underline, weight and point size of chosen into target, in that order;
// family and encoding stay those of target. Returns the new point size.
int take_chosen_font(wxFont* target, const wxFont& chosen);
