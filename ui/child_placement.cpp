// Placement of a child window, shown only while its place has room for it.
#include "ui/child_placement.h"

#include <wx/window.h>

#include <algorithm>

bool place_child(wxWindow* window, int x, int y, int width, int height, bool wanted,
                 const wxSize& least) {
    if (!wanted) {
        window->Show(false);
        return false;
    }
    // Room is an inside left within the window's own border (a paint with none fails), and at
    // least the least size.
    const wxSize border = window->GetWindowBorderSize();
    const bool has_room =
        width > border.x && height > border.y && width >= least.x && height >= least.y;
    // Shown or hidden before it moves. Hidden first, it is never seen in a place too small for
    // it; shown first, it is moved at once even while the frame is itself being resized, when
    // GTK would put off placing a child it still counts as hidden. Nothing is drawn in between.
    window->Show(has_room);
    // Sizes are never -1 here (that would let the child choose its own), and a position of -1
    // is meant literally, not "keep the old one".
    window->SetSize(x, y, std::max(width, 0), std::max(height, 0),
                    wxSIZE_AUTO | wxSIZE_ALLOW_MINUS_ONE);
    return has_room;
}
