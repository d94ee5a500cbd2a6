/*
 * Puts a plain GTK text view alone in a top-level window and shows it as soon as it is built, so a
 * test can see what GTK itself types for the keys it presses. The expected order is to construct
 * it, call TakeKeys before pressing any key, then read the result with Text. The destructor
 * destroys the window, which also destroys the view inside it.
 */
#include "tests/support/bare_text_view.h"

#include "tests/support/gui_test_support.h"
#include "tests/support/window_manager.h"

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gtk/gtk.h>

BareTextView::BareTextView() {
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), "Bare text view");
    gtk_window_move(GTK_WINDOW(window_), 1050, 400);
    gtk_window_set_default_size(GTK_WINDOW(window_), 400, 200);
    view_ = gtk_text_view_new();
    gtk_container_add(GTK_CONTAINER(window_), view_);
    gtk_widget_show_all(window_);
}

BareTextView::~BareTextView() { gtk_widget_destroy(window_); }

bool BareTextView::TakeKeys() {
    // Clearing first means Text later holds only what the keys pressed after this call typed; -1
    // tells GTK the string ends at its NUL.
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)), "", -1);
    gtk_widget_grab_focus(view_);
    RequestActivationLikeThePlayer(GTK_WINDOW(window_));
    // Both conditions are needed: the window can hold the toplevel focus while another widget in
    // it has the keyboard, and the reverse.
    return WaitFor("the keyboard in the bare text view", [this] {
        return gtk_window_has_toplevel_focus(GTK_WINDOW(window_)) && gtk_widget_has_focus(view_);
    });
}

std::string BareTextView::Text() const {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    // TRUE keeps hidden characters in the copy; the returned buffer belongs to the caller, so it
    // is copied into the string before g_free.
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, TRUE);
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}
