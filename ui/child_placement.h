// Placing a child window where a layout puts it. GTK leaves a child that is given a width or
// height of 0 where it last stood, at its old size, and reports an error for a window whose
// border leaves no inside or a control given less than the least size it can be drawn in. Such
// a child is hidden instead.
#pragma once
#include <wx/gdicmn.h>

class wxWindow;

// Hides the window when it is not wanted. Otherwise gives it (x, y, width, height), with 0 for a
// width or height that comes out 0 or less, and shows it only when that leaves an inside within
// its border and is at least `least`. Returns whether the window is shown.
bool place_child(wxWindow* window, int x, int y, int width, int height, bool wanted = true,
                 const wxSize& least = wxSize(0, 0));

// The least height GTK draws the window in, leaving aside the size the toolkit has asked of it.
// GTK measures only a window it counts as shown, so this is read while the window is.
int least_height(wxWindow* window);
