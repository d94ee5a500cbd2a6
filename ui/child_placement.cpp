// Placement of a child window, shown only while its place has room for it.
#include "ui/child_placement.h"

#include <wx/window.h>

#include <algorithm>

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gtk/gtk.h>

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

int least_height(wxWindow* window) {
    GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget == nullptr) return 0;
    // The toolkit asks GTK for the size it placed the window at; set that request aside.
    int asked_width = -1;
    int asked_height = -1;
    gtk_widget_get_size_request(widget, &asked_width, &asked_height);
    gtk_widget_set_size_request(widget, -1, -1);
    int least = 0;
    gtk_widget_get_preferred_height(widget, &least, nullptr);
    gtk_widget_set_size_request(widget, asked_width, asked_height);
    return least;
}
