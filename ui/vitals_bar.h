// The strip of hit-point, mana and movement gauges above the input line.
#pragma once
#include <wx/window.h>

#include <functional>

class wxDC;

class VitalsBar : public wxWindow {
public:
    enum Gauge { kHitPoints = 0, kMana = 1, kMovement = 2 };

    // Held by value in the frame: constructed empty, then created in place.
    VitalsBar() = default;
    VitalsBar(wxWindow* parent, wxWindowID id);
    bool Create(wxWindow* parent, wxWindowID id);
    ~VitalsBar() override = default;

    void ResetValues();
    void Redraw();
    // Draws the bar into dc for a client area of width by height, as the paint handler does.
    void PaintBar(wxDC& dc, int width, int height);
    // The same, with the logged-in state given instead of read from the main frame.
    void PaintBar(wxDC& dc, int width, int height, bool logged_in);

    // Filled length of a gauge of gauge_length pixels, clamped to the gauge; a maximum of 0 or
    // below counts as 1.
    static int FillLength(int gauge_length, int current, int maximum);
    // The label beside a gauge: the longest form whose sample text, measured by text_width,
    // fits in room pixels; the shortest form when none does.
    static wxString LabelText(Gauge gauge, int room, int current, int maximum,
                              const std::function<int(const wxString&)>& text_width);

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
