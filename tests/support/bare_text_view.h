// A bare GTK text view in a window of its own on the test's display: what the toolkit itself
// types for the keys pressed through the display server, on the same display and layout, which
// the input line is held to wherever the client binds no shortcut to a key.
#pragma once
#include <string>

typedef struct _GtkWidget GtkWidget;

class BareTextView {
public:
    // Shown beside the client's window (right of its largest size on the test's display).
    BareTextView();
    ~BareTextView();
    BareTextView(const BareTextView&) = delete;
    BareTextView& operator=(const BareTextView&) = delete;

    // Empties the view and gives it the keyboard as the player does; false, with a test failure,
    // when the view does not get the keys.
    bool TakeKeys();
    // The view's text, UTF-8.
    std::string Text() const;

private:
    GtkWidget* window_ = nullptr;
    GtkWidget* view_ = nullptr;
};
