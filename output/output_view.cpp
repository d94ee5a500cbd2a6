// The scrollback pane: builds the text area and scroll bar, draws the frame whose colour shows
// whether the view follows the newest line, and keeps the scroll bar in step with the text.
#include "output/output_view.h"

#include <algorithm>
#include <cstdlib>
#include <wx/dcbuffer.h>
#include "core/settings.h"
#include "ui/child_placement.h"
#include "ui/main_frame.h"

namespace {

const wxSize kInitialSize(100, 100);
// The text area sits inside a frame of this many pixels on every side.
constexpr int kFrameMargin = 2;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OutputView, wxWindow)
    EVT_PAINT(OutputView::OnPaint)
    EVT_SET_FOCUS(OutputView::OnSetFocus)
    EVT_SCROLL_TOP(OutputView::OnScroll)
    EVT_SCROLL_BOTTOM(OutputView::OnScroll)
    EVT_SCROLL_LINEUP(OutputView::OnScroll)
    EVT_SCROLL_LINEDOWN(OutputView::OnScroll)
    EVT_SCROLL_PAGEUP(OutputView::OnScroll)
    EVT_SCROLL_PAGEDOWN(OutputView::OnScroll)
    EVT_SCROLL_THUMBTRACK(OutputView::OnScroll)
    EVT_SCROLL_THUMBRELEASE(OutputView::OnScroll)
    EVT_SCROLL_CHANGED(OutputView::OnScroll)
wxEND_EVENT_TABLE()
// clang-format on

OutputView::OutputView(wxWindow* parent, wxWindowID id) {
    wxWindow::Create(parent, id, wxPoint(0, 0), kInitialSize,
                     wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE, "panel");
    output_text.Create(this, id, wxPoint(0, 0), kInitialSize, 0, "panel");
    scroll_bar.Create(this, id, wxPoint(0, 0), wxDefaultSize, wxSB_VERTICAL, wxDefaultValidator,
                      "scrollBar");
    scroll_bar.WatchPresses();
    // GTK reports an error for a bar shorter than this; it gives a hidden bar no size, so the
    // least height is read now, while the new bar counts as shown.
    scroll_bar_least_height = least_height(&scroll_bar);
    follow = 1;
    position = 0;
    ResetAnsiState();
}

OutputView::~OutputView() { FreeRuns(); }

void OutputView::InitAppearance(wxFont*) {
    for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(&output_text)}) {
        window->SetBackgroundStyle(wxBG_STYLE_COLOUR);
        window->SetBackgroundColour(*wxBLACK);
        window->SetForegroundColour(*wxWHITE);
    }
    // Deliberately leaves the applied colour pair alone: text shown next is pure white until the
    // next colour change.
    output_text.SetColours(*wxWHITE, *wxBLACK);
    if (output_font) {
        output_text.SetTextFont(*output_font);
    }
}

void OutputView::ApplyFont(wxFont*) {
    if (output_font) {
        output_text.SetTextFont(*output_font);
    }
    ForceColour();
    RefreshAll();
    // The new font wraps the text into other rows and fits another number of them in the view.
    UpdateScrollBar();
}

void OutputView::LayoutChildren() {
    int w = 0;
    int h = 0;
    GetClientSize(&w, &h);
    int sbw = scroll_bar.GetSize().GetWidth();
    // A view too small for the frame's margins has no text area, and one shorter than a scroll
    // bar can be has no scroll bar.
    place_child(&scroll_bar, w - sbw, 0, sbw, h, true, wxSize(0, scroll_bar_least_height));
    place_child(&output_text, kFrameMargin, kFrameMargin, w - sbw - 2 * kFrameMargin,
                h - 2 * kFrameMargin);
    output_text.RelayoutAndRedraw();
    UpdateScrollBar();
}

void OutputView::AddText(const char* text) {
    if (!text) {
        return;
    }
    RecordText(text);
    ShowText(text);
}

void OutputView::ShowText(const char* text) { output_text.AppendText(text); }

void OutputView::RefreshText() {
    output_text.Refresh(true);
    UpdateScrollBar();
}

void OutputView::RefreshAll() {
    Refresh(true);
    output_text.Refresh(true);
}

void OutputView::UpdateScrollBar() {
    int bottom = 0;
    int current = 0;
    int visible = 0;
    output_text.GetScrollInfo(&bottom, &current, &visible);
    // With this mapping the thumb at the top stands for bottom row = visible rows; row 0 is
    // reached only by the line and page operations. The toolkit clamps a negative position.
    scroll_bar.SetScrollbar(bottom - visible, visible, current, visible, true);
    scroll_bar.PlaceThumb();
}

void OutputView::FollowEnd() {
    if (follow) {
        return;
    }
    follow = 1;
    output_text.scroll_lock = 0;
    ScrollToEnd();
    RefreshAll();
}

void OutputView::StopFollowing() {
    if (!follow) {
        return;
    }
    follow = 0;
    output_text.scroll_lock = 1;
    ScrollToEnd();
    RefreshAll();
}

void OutputView::ScrollToEnd() {
    position = output_text.current_row;
    output_text.ScrollTo(position);
    UpdateScrollBar();
}

void OutputView::ScrollToThumb(int thumb) {
    // Any scroll-bar action leaves follow mode, even one that leaves the thumb at the end.
    if (follow) {
        follow = 0;
        output_text.scroll_lock = 1;
        RefreshAll();
    }
    position = thumb + output_text.GetVisibleRows();
    output_text.ScrollTo(position);
}

namespace {

// Half a page, never more than asked for, never less than one row.
int line_step(int visible, int wanted) {
    int step = visible * 50 / 100;
    if (wanted < step) {
        step = wanted;
    }
    return std::max(step, 1);
}

}  // namespace

void OutputView::ScrollLinesUp(int n) {
    int visible = output_text.GetVisibleRows();
    position -= line_step(visible, n);
    // The first row stays the top row.
    position = std::max(position, visible - 1);
    output_text.ScrollTo(position);
    UpdateScrollBar();
}

void OutputView::ScrollLinesDown(int n) {
    int visible = output_text.GetVisibleRows();
    position += line_step(visible, n);
    position = std::min(position, output_text.current_row);
    output_text.ScrollTo(position);
    UpdateScrollBar();
}

void OutputView::PageUp() {
    int visible = output_text.GetVisibleRows();
    position -= std::max(visible * 50 / 100, 1);
    position = std::max(position, visible - 1);
    output_text.ScrollTo(position);
    UpdateScrollBar();
}

void OutputView::PageDown() {
    int visible = output_text.GetVisibleRows();
    position += std::max(visible * 50 / 100, 1);
    position = std::min(position, output_text.current_row);
    output_text.ScrollTo(position);
    UpdateScrollBar();
}

void OutputView::PaintFrame(wxDC& dc) {
    dc.SetBackground(wxBrush(wxColour("#000000"), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    int width = 0;
    int height = 0;
    GetClientSize(&width, &height);
    const int w = width - scroll_bar.GetSize().GetWidth();
    const int h = height;
    // Grey and white while following, red while scrolled back: the only sign of the mode.
    const wxColour inner(follow ? "#808080" : "#ff0000");
    const wxColour outer(follow ? "#ffffff" : "#ff0000");
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(inner, wxBRUSHSTYLE_SOLID));
    DrawFrameLine(dc, 1, 1, w - 1, 1);
    DrawFrameLine(dc, 1, 1, 1, h - 1);
    DrawFrameLine(dc, 1, h - 2, w - 1, h - 2);
    DrawFrameLine(dc, w - 2, 1, w - 2, h - 1);
    dc.SetBrush(wxBrush(outer, wxBRUSHSTYLE_SOLID));
    DrawFrameLine(dc, 0, 0, w, 0);
    DrawFrameLine(dc, 0, 0, 0, h);
    DrawFrameLine(dc, 0, h - 1, w, h - 1);
    DrawFrameLine(dc, w - 1, 0, w - 1, h);
}

void OutputView::DrawFrameLine(wxDC& dc, int x1, int y1, int x2, int y2) {
    // A one-pixel line that paints its first point and not its second. Filled rectangles give
    // exactly those pixels; a stroked line would be antialiased and capped at its ends.
    if (y1 == y2) {
        dc.DrawRectangle(std::min(x1, x2), y1, std::abs(x2 - x1), 1);
    } else {
        dc.DrawRectangle(x1, std::min(y1, y2), 1, std::abs(y2 - y1));
    }
}

void OutputView::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    PaintFrame(dc);
}

void OutputView::OnSetFocus(wxFocusEvent&) {
    if (main_frame) {
        main_frame->FocusInputLine();
    }
}

void OutputView::OnScroll(wxScrollEvent&) { ScrollToThumb(scroll_bar.GetThumbPosition()); }
