// The hit-point, mana and movement gauges: three tracks with a coloured fill and a text label
// each, drawn only while the player is logged in and has some value above zero.
#include "ui/vitals_bar.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>

#include <cstdint>

#include "core/settings.h"
#include "ui/main_frame.h"

namespace {

constexpr int kGaugeCount = 3;
constexpr int kGaugeInset = 10;

// Colours as text, turned into toolkit colours only while painting.
const char* const kBackground = "#000000";
const char* const kOutline = "#ffffff";
const char* const kFillColours[kGaugeCount] = {
    "#800000",  // hit points
    "#0040a0",  // mana
    "#c0c000",  // movement
};

// Label forms from longest to shortest. Every form but the last shows "current/maximum"; the
// samples stand for four-digit values and decide which form fits.
struct LabelForms {
    int sample_count;
    const char* samples[2];
    const char* with_maximum[2];
    const char* current_only;
};

const LabelForms kLabelForms[kGaugeCount] = {
    {1, {" hp:0000/0000 ", nullptr}, {" hp:%4d/%d", nullptr}, " hp:%4d"},
    {2, {" mana:0000/0000 ", " mn:0000/0000 "}, {" mana:%4d/%d", " mn:%4d/%d"}, " mn:%4d"},
    {1, {" mv:0000/0000 ", nullptr}, {" mv:%4d/%d", nullptr}, " mv:%4d"},
};

}  // namespace

VitalsBar::VitalsBar(wxWindow* parent, wxWindowID id) { Create(parent, id); }

bool VitalsBar::Create(wxWindow* parent, wxWindowID id) {
    // The paint handler covers the whole bar, so the toolkit never erases it first.
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);
    if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER, "panel")) {
        return false;
    }
    ResetValues();
    return true;
}

void VitalsBar::ResetValues() {
    hp = -1;
    hp_max = 1;
    mana = -1;
    mana_max = 1;
    moves = -1;
    moves_max = 1;
}

void VitalsBar::Redraw() {
    // GTK draws only inside paint events: ask for one and have it run now.
    Refresh();
    Update();
}

int VitalsBar::FillLength(int gauge_length, int current, int maximum) {
    const int64_t divisor = maximum > 0 ? maximum : 1;
    // Server values can be anything; the product is formed in 64 bits so it cannot overflow.
    const int64_t fill = static_cast<int64_t>(gauge_length) * current / divisor;
    if (fill > gauge_length) return gauge_length;
    if (fill < 0) return 0;
    return static_cast<int>(fill);
}

wxString VitalsBar::LabelText(Gauge gauge, int room, int current, int maximum,
                              const std::function<int(const wxString&)>& text_width) {
    const LabelForms& forms = kLabelForms[gauge];
    for (int i = 0; i < forms.sample_count; ++i) {
        if (text_width(forms.samples[i]) <= room) {
            return wxString::Format(forms.with_maximum[i], current, maximum);
        }
    }
    return wxString::Format(forms.current_only, current);
}

void VitalsBar::PaintBar(wxDC& dc, int width, int height) {
    PaintBar(dc, width, height, main_frame != nullptr && main_frame->logged_in != 0);
}

void VitalsBar::PaintBar(wxDC& dc, int width, int height, bool logged_in) {
    dc.SetBackground(wxBrush(wxColour(kBackground), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    if (!logged_in || (hp <= 0 && mana <= 0 && moves <= 0)) return;
    // Gauges are drawn to the pixel: blended edges would smear the thin tracks and outlines.
    if (wxGraphicsContext* context = dc.GetGraphicsContext()) {
        context->SetAntialiasMode(wxANTIALIAS_NONE);
    }
    if (output_font != nullptr) dc.SetFont(*output_font);

    const int section = width / 3;
    const int gauge_length = section / 2;
    const int top = height / 4;
    const int gauge_height = height / 2;
    const int left[kGaugeCount] = {kGaugeInset, section + kGaugeInset, 2 * section + kGaugeInset};
    const int current[kGaugeCount] = {hp, mana, moves};
    const int maximum[kGaugeCount] = {hp_max, mana_max, moves_max};

    dc.SetPen(wxPen(wxColour(kOutline), 1, wxPENSTYLE_SOLID));
    for (int x : left) {
        // Uprights one pixel outside each end; the middle line shows the empty part of the track.
        dc.DrawLine(x - 1, top - 1, x - 1, top + gauge_height + 1);
        dc.DrawLine(x + gauge_length, top - 1, x + gauge_length, top + gauge_height + 1);
        dc.DrawLine(x - 1, top + gauge_height / 2, x + gauge_length, top + gauge_height / 2);
    }

    for (int g = 0; g < kGaugeCount; ++g) {
        const int fill = FillLength(gauge_length, current[g], maximum[g]);
        // An empty fill draws nothing, not even a one-pixel edge over the middle line.
        if (fill <= 0) continue;
        const wxColour colour(kFillColours[g]);
        dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(left[g], top, fill, gauge_height);
    }

    // Room for a label: from right after a gauge's right upright to the next gauge's left
    // upright, and for movement to the end of the bar.
    const int room[kGaugeCount] = {section - gauge_length - 2, section - gauge_length - 2,
                                   width - (left[2] + gauge_length + 1)};
    const auto text_width = [&dc](const wxString& text) {
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent(text, &w, &h);
        return static_cast<int>(w);
    };
    dc.SetTextForeground(*wxWHITE);
    dc.SetTextBackground(*wxBLACK);
    for (int g = 0; g < kGaugeCount; ++g) {
        const wxString label =
            LabelText(static_cast<Gauge>(g), room[g], current[g], maximum[g], text_width);
        dc.DrawText(label, left[g] + gauge_length + 1, top - 1);
    }
}

void VitalsBar::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    const wxSize client = GetSize() - GetWindowBorderSize();
    PaintBar(dc, client.x, client.y);
}

void VitalsBar::OnSetFocus(wxFocusEvent&) {
    if (main_frame != nullptr) main_frame->FocusInputLine();
}

void VitalsBar::OnEraseBackground(wxEraseEvent&) {}

// An event table is not a statement clang-format understands.
// clang-format off
wxBEGIN_EVENT_TABLE(VitalsBar, wxWindow)
    EVT_PAINT(VitalsBar::OnPaint)
    EVT_SET_FOCUS(VitalsBar::OnSetFocus)
    EVT_ERASE_BACKGROUND(VitalsBar::OnEraseBackground)
wxEND_EVENT_TABLE()
