// Withholding a text field's selection from other programs. A text view that GTK has realized is
// registered with the desktop's primary selection, and GTK claims it for every selection the
// field makes; taking that registration out keeps the selection in the field, and GTK then has
// nothing to drop when another program selects. Drags ask the field for its selection's text.
#include "ui/selection_offer.h"

#include <wx/textctrl.h>

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gtk/gtk.h>

namespace {

GtkWidget* Widget(void* view) { return static_cast<GtkWidget*>(view); }

GtkTextBuffer* Buffer(void* view) { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)); }

GtkClipboard* Primary(void* view) {
    return gtk_widget_get_clipboard(Widget(view), GDK_SELECTION_PRIMARY);
}

void Realized(GtkWidget*, gpointer offer) { static_cast<SelectionOffer*>(offer)->OnRealize(); }

void Unrealizing(GtkWidget*, gpointer offer) { static_cast<SelectionOffer*>(offer)->OnUnrealize(); }

void DragDataGet(GtkWidget* widget, GdkDragContext*, GtkSelectionData*, guint, guint,
                 gpointer offer) {
    // Ahead of the view's own handler, which would hand over the selected text.
    if (!static_cast<SelectionOffer*>(offer)->offered()) {
        g_signal_stop_emission_by_name(widget, "drag-data-get");
    }
}

}  // namespace

SelectionOffer::SelectionOffer(wxTextCtrl* field)
    : view_(gtk_bin_get_child(GTK_BIN(field->GetHandle()))) {
    // Realizing registers the view with the primary selection; unrealizing takes the
    // registration out again, and GTK insists that it is there then.
    g_signal_connect_after(Widget(view_), "realize", G_CALLBACK(Realized), this);
    g_signal_connect(Widget(view_), "unrealize", G_CALLBACK(Unrealizing), this);
    g_signal_connect(Widget(view_), "drag-data-get", G_CALLBACK(DragDataGet), this);
}

SelectionOffer::~SelectionOffer() {
    ResumeOffering();
    g_signal_handlers_disconnect_by_data(view_, this);
}

void SelectionOffer::Offer(bool offered) {
    offered_ = offered;
    // Giving up the primary selection drops the field's selection, and the field's owner may
    // change its mind in the middle of that: the outer call carries out the last wish.
    if (applying_) return;
    applying_ = true;
    bool applied = !offered_;
    while (applied != offered_) {
        applied = offered_;
        if (applied) {
            ResumeOffering();
        } else {
            StopOffering();
        }
    }
    applying_ = false;
}

void SelectionOffer::OnRealize() {
    if (!offered_) StopOffering();
}

void SelectionOffer::OnUnrealize() { ResumeOffering(); }

void SelectionOffer::StopOffering() {
    if (taken_out_ || !gtk_widget_get_realized(Widget(view_))) return;
    // Gives up the primary selection if the field holds it now.
    gtk_text_buffer_remove_selection_clipboard(Buffer(view_), Primary(view_));
    taken_out_ = true;
}

void SelectionOffer::ResumeOffering() {
    if (!taken_out_) return;
    // Registering claims nothing by itself: the field's next selection is offered, not the one
    // it has now.
    gtk_text_buffer_add_selection_clipboard(Buffer(view_), Primary(view_));
    taken_out_ = false;
}
