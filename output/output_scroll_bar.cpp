// The output view's scroll bar keeps no focus: the input line is the one window that does.
#include "output/output_scroll_bar.h"

#include "ui/main_frame.h"

wxBEGIN_EVENT_TABLE(OutputScrollBar, wxScrollBar)
    EVT_SET_FOCUS(OutputScrollBar::OnSetFocus)
wxEND_EVENT_TABLE()

void OutputScrollBar::OnSetFocus(wxFocusEvent&) {
    if (main_frame) {
        main_frame->FocusInputLine();
    }
}
