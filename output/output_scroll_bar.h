// The output view's vertical scroll bar; it hands the keyboard focus back to the input line.
#pragma once
#include <wx/scrolbar.h>

class OutputScrollBar : public wxScrollBar {
public:
    OutputScrollBar() = default;
    ~OutputScrollBar() override = default;

private:
    void OnSetFocus(wxFocusEvent& event);

    wxDECLARE_EVENT_TABLE();
};
