// The strip of hit-point, mana and movement gauges above the input line.
#pragma once
#include <wx/window.h>

class wxDC;

class VitalsBar : public wxWindow {
public:
    // Held by value in the frame: constructed empty, then created in place.
    VitalsBar() = default;
    VitalsBar(wxWindow* parent, wxWindowID id);
    bool Create(wxWindow* parent, wxWindowID id);
    ~VitalsBar() override = default;

    void ResetValues();
    void Redraw();
    // Draws the bar into dc for a client area of width by height, as the paint handler does.
    void PaintBar(wxDC& dc, int width, int height);

    int hp = -1;
    int hp_max = 1;
    int mana = -1;
    int mana_max = 1;
    int moves = -1;
    int moves_max = 1;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
