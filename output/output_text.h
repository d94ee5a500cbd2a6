// The drawing panel of the output view: stores every shown text with its colours, wraps it into
// rows that fit the window, paints them from the bottom up, and handles selection and links.
#pragma once
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/thread.h>
#include <wx/window.h>

#include <memory>
#include <string>

#include "output/piece_arena.h"
#include "output/row_table.h"
#include "output/text_row.h"
#include "output/text_segment.h"

class wxDC;

class OutputText : public wxWindow {
public:
    // Longest text kept from one append, and longest piece cut from it.
    static constexpr int kMaxTextLength = 7999;
    // The row table grows by this many entries at a time.
    static constexpr int kRowTableStep = 1000;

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
    RowTable rows{kRowTableStep};  // entries point into row_storage
    int row_capacity = 0;
    // Rows the last paint walked (for checking that painting stays with the visible rows).
    int rows_painted = 0;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    // Wrapping (callers hold the lock).
    void AddSegmentLines(TextSegment* segment);
    void AddToRow(const char* text, int length, const TextSegment* style);
    bool FindWrapPoint(TextSegment* first, TextSegment** piece, int* kept) const;
    void WrapRow(TextRow* row);
    TextRow* GetRow(int index);
    int TextWidth(const char* text, int length) const;
    void MeasureFont();
    void DestroyRows();

    // Painting (the paint holds the lock).
    void DrawRow(wxDC& dc, int r, int y);
    int DrawRun(wxDC& dc, const TextSegment* piece, const char* text, int length, int y, int x);
    int DrawSelectedRun(wxDC& dc, const TextSegment* piece, const char* text, int length, int y,
                        int x);
    void DrawFirstSelectedRow(wxDC& dc, const TextSegment* first, int y);
    void DrawSingleSelectedRow(wxDC& dc, const TextSegment* first, int y);
    void DrawLastSelectedRow(wxDC& dc, const TextSegment* first, int y, int x, int column);

    // Appends characters [from, to) of row r to out (clamped to the row).
    static void AppendRowText(const TextRow* row, int from, int to, std::string* out);

    // The rows and their pieces: freed only all together, by a rebuild or a clear.
    PieceArena row_storage;

    // Window width the wrapping works against, read once per append or rebuild.
    int wrap_width = 0;

    wxDECLARE_EVENT_TABLE();
};
