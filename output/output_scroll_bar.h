// The output view's vertical scroll bar; it hands the keyboard focus back to the input line, and
// any press on it leaves follow mode.
#pragma once
#include <wx/scrolbar.h>

class OutputScrollBar : public wxScrollBar {
public:
    OutputScrollBar() = default;
    ~OutputScrollBar() override = default;

    // Makes every press on the bar reach OnPress; called once, after the bar is created.
    void WatchPresses();
    // A mouse button went down on the bar: the view leaves follow mode.
    void OnPress();
    // Lays the thumb out at once for the values the bar holds now, wherever the bar stands.
    void PlaceThumb();

private:
    void OnSetFocus(wxFocusEvent& event);

    wxDECLARE_EVENT_TABLE();
};
