// The drawing panel of the output view: stores every shown text with its colours, wraps it into
// rows that fit the window, paints them from the bottom up, and handles selection and links.
#pragma once
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/thread.h>
#include <wx/window.h>

struct TextSegment;
struct TextRow;
class wxDC;

class OutputText : public wxWindow {
public:
    OutputText();
    OutputText(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);
    ~OutputText() override;

    // Rows and wrapping
    void AppendText(const char* text);
    void SetColours(const wxColour& foreground, const wxColour& background);
    void SetTextFont(const wxFont& font);
    void RelayoutAndRedraw();
    void Relayout();
    void Clear();
    void ScrollTo(int row);
    void GetScrollInfo(int* bottom, int* current, int* visible);
    int GetVisibleRows();

    // Painting and selection
    void ResetSelection();
    // False (outputs untouched) when no line height is known.
    bool PointToRowColumn(int x, int y, int* row, int* column);
    void CopySelection();
    // Draws the visible rows into dc as the paint handler does (black background first).
    void PaintRows(wxDC& dc);

    // Mouse, links and clipboard
    int TryOpenUrlAt(int row, int column);
    static bool IsUrlChar(unsigned char c);
    static bool IsUrl(const char* word);
    void CopyToClipboard(const char* text);

    // Row access for the view, the tests and the benchmarks.
    TextRow* RowAt(int index) const;  // null when outside the table or not created

    wxMutex lock;
    int char_widths[256] = {};
    wxColour background;
    wxColour foreground;
    wxFont font;
    int line_height = 0;
    int bottom_row = 0;
    int scroll_lock = 0;
    int selection_active = 0;
    int sel_start_row = 0, sel_start_col = 0;
    int sel_end_row = 0, sel_end_col = 0;
    int anchor_row = 0, anchor_col = 0;
    int drag_row = 0, drag_col = 0;
    TextSegment* segments = nullptr;
    TextSegment** segments_tail = &segments;
    int current_row = 0;
    int column = 0;
    TextRow** rows = nullptr;
    int row_capacity = 0;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
