// The output view's scroll bar keeps no focus: the input line is the one window that does. A
// press on it is a scroll-bar action even when the thumb does not move.
#include "output/output_scroll_bar.h"

#include <gtk/gtk.h>

#include "output/output_view.h"
#include "ui/main_frame.h"

// clang-format off
wxBEGIN_EVENT_TABLE(OutputScrollBar, wxScrollBar)
    EVT_SET_FOCUS(OutputScrollBar::OnSetFocus)
wxEND_EVENT_TABLE()
// clang-format on

void OutputScrollBar::OnSetFocus(wxFocusEvent&) {
    if (main_frame) {
        main_frame->FocusInputLine();
    }
}

void OutputScrollBar::OnPress() {
    // The thumb still stands where the view put it, so this leaves the text where it is.
    if (auto* view = dynamic_cast<OutputView*>(GetParent())) {
        view->ScrollToThumb(GetThumbPosition());
    }
}

namespace {

void BarPressed(GtkGestureMultiPress*, gint, gdouble, gdouble, gpointer bar) {
    static_cast<OutputScrollBar*>(bar)->OnPress();
}

}  // namespace

void OutputScrollBar::WatchPresses() {
    // GTK reports a scroll only when the thumb moves, and the bar's own gesture takes every press
    // before the toolkit's mouse events could see it: a press on the thumb, or on a bar whose
    // thumb fills it, would go unnoticed. A gesture of our own, run in the same early phase and
    // never claiming the press, sees each one and leaves the bar's own handling as it is.
    GtkWidget* widget = static_cast<GtkWidget*>(GetHandle());
    if (widget == nullptr) return;
    GtkGesture* gesture = gtk_gesture_multi_press_new(widget);
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(gesture), 0);  // any button
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(gesture), GTK_PHASE_CAPTURE);
    g_signal_connect(gesture, "pressed", G_CALLBACK(BarPressed), this);
    // The widget does not keep its gestures alive: tie this one to the widget's life.
    g_object_set_data_full(G_OBJECT(widget), "quarrow-press-gesture", gesture, g_object_unref);
}

void OutputScrollBar::PlaceThumb() {
    // GTK lays the thumb out only when it allocates the bar, which a change of the values asks
    // for. A change made while the window is being resized (a relayout from the frame's size
    // event) is not followed by one: GTK ignores the request during an allocation, and the thumb
    // keeps the length and place it had for the old values until something else moves the bar.
    // Allocating the bar at its own place here lays the thumb out now; later allocations at the
    // same place find nothing to do.
    if (!IsShownOnScreen()) return;  // a bar shown again is allocated, thumb and all, when placed
    GtkWidget* widget = static_cast<GtkWidget*>(GetHandle());
    if (widget == nullptr) return;
    const wxRect place = GetRect();
    GtkRequisition measured;
    gtk_widget_get_preferred_size(widget, &measured, nullptr);  // GTK measures before it allocates
    GtkAllocation allocation = {place.x, place.y, place.width, place.height};
    gtk_widget_size_allocate(widget, &allocation);
}
