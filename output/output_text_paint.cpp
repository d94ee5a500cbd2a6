// The output text area's look and selection: painting the rows from the bottom of the window up,
// drawing the selection, mapping a window point to a row and column, and copying the selection.
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/dcbuffer.h>
#include <wx/pen.h>

#include <algorithm>
#include <string>

#include "output/output_text.h"
#include "ui/main_frame.h"

namespace {

// The colour is built once, on the first call, and is shared by every selected run's brush and
// pen.
const wxColour& selection_colour() {
    static const wxColour colour("#404040");
    return colour;
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OutputText, wxWindow)
    EVT_PAINT(OutputText::OnPaint)
    EVT_SET_FOCUS(OutputText::OnSetFocus)
    EVT_LEFT_DOWN(OutputText::OnMouse)
    EVT_LEFT_UP(OutputText::OnMouse)
    EVT_MIDDLE_DOWN(OutputText::OnMouse)
    EVT_MIDDLE_UP(OutputText::OnMouse)
    EVT_RIGHT_DOWN(OutputText::OnMouse)
    EVT_RIGHT_UP(OutputText::OnMouse)
    EVT_MOTION(OutputText::OnMouse)
    EVT_LEFT_DCLICK(OutputText::OnMouse)
    EVT_MIDDLE_DCLICK(OutputText::OnMouse)
    EVT_RIGHT_DCLICK(OutputText::OnMouse)
    EVT_LEAVE_WINDOW(OutputText::OnMouse)
    EVT_ENTER_WINDOW(OutputText::OnMouse)
    EVT_MOUSEWHEEL(OutputText::OnMouse)
    EVT_ERASE_BACKGROUND(OutputText::OnEraseBackground)
wxEND_EVENT_TABLE()
// clang-format on

void OutputText::OnPaint(wxPaintEvent&) {
    // The buffered DC draws off screen and copies the result to the window when it is destroyed,
    // at the end of the handler.
    wxBufferedPaintDC dc(this);
    PaintRows(dc);
}

void OutputText::OnEraseBackground(wxEraseEvent&) {
    // The paint covers every pixel; erasing first would only flicker.
}

// The text area never keeps the keyboard focus; it hands it to the input line.
void OutputText::OnSetFocus(wxFocusEvent&) {
    if (main_frame) {
        main_frame->FocusInputLine();
    }
}

// Clears the whole DC to black, then draws rows from bottom_row upward. rows_painted counts the
// rows walked, including ones that were never created.
void OutputText::PaintRows(wxDC& dc) {
    rows_painted = 0;
    dc.SetFont(font);
    dc.SetBackground(wxBrush(wxColour("#000000"), wxBRUSHSTYLE_SOLID));
    dc.Clear();
    // Without a measured line height no row can be placed, so only the black background is drawn.
    if (line_height <= 0) {
        return;
    }
    // Pieces' own background colours are never painted: text stands on the black background.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxSize size = GetSize();
    wxMutexLocker locker(lock);
    // The bottom row's top edge lies one line above the window's bottom. The loop stops when a row
    // would fall wholly above the top, or after row 0. For example, height 100 and line_height 20
    // give y = 80, 60, 40, 20, 0: five rows.
    int y = size.GetHeight() - line_height;
    for (int r = bottom_row; y > -line_height && r >= 0; --r) {
        DrawRow(dc, r, y);
        ++rows_painted;
        y -= line_height;
    }
}

void OutputText::DrawRow(wxDC& dc, int r, int y) {
    // A row that was never created draws nothing but still takes up its band.
    TextRow* row = RowAt(r);
    if (!row) {
        return;
    }
    int x = 1;
    // Rows outside the selection are drawn plain. Inside it there are four cases: a selection
    // within one row, its first row, its last row, and middle rows, which are highlighted whole.
    if (!selection_active || r < sel_start_row || r > sel_end_row) {
        for (const TextSegment* p = row->head; p; p = p->next) {
            x = DrawRun(dc, p, p->text, p->length, y, x);
        }
        return;
    }
    if (r == sel_start_row && r == sel_end_row) {
        DrawSingleSelectedRow(dc, row->head, y);
    } else if (r == sel_start_row) {
        DrawFirstSelectedRow(dc, row->head, y);
    } else if (r == sel_end_row) {
        DrawLastSelectedRow(dc, row->head, y, 1, 0);
    } else {
        for (const TextSegment* p = row->head; p; p = p->next) {
            x = DrawSelectedRun(dc, p, p->text, p->length, y, x);
        }
    }
}

// Returns the x just after the run, as measured by the DC, so the next run starts where this one
// ends.
int OutputText::DrawRun(wxDC& dc, const TextSegment* piece, const char* text, int length, int y,
                        int x) {
    wxString part = wxString::From8BitData(text, static_cast<size_t>(length));
    dc.SetTextForeground(piece->Foreground());
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(part, &w, &h);
    dc.DrawText(part, x, y);
    return x + w;
}

int OutputText::DrawSelectedRun(wxDC& dc, const TextSegment* piece, const char* text, int length,
                                int y, int x) {
    wxString part = wxString::From8BitData(text, static_cast<size_t>(length));
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(part, &w, &h);
    // An empty run draws no highlight rectangle.
    if (w > 0 && h > 0) {
        dc.SetBrush(wxBrush(selection_colour(), wxBRUSHSTYLE_SOLID));
        dc.SetPen(wxPen(selection_colour(), 1, wxPENSTYLE_SOLID));
        dc.DrawRectangle(x, y, w, h);
    }
    dc.SetTextForeground(piece->Foreground());
    dc.DrawText(part, x, y);
    return x + w;
}

// Highlights from sel_start_col to the row's end; a piece that straddles the start column is cut
// there. For example, with pieces of 5 and 5 characters and a start column of 7, the first piece
// is plain, and the second is cut into 2 plain and 3 highlighted characters.
void OutputText::DrawFirstSelectedRow(wxDC& dc, const TextSegment* first, int y) {
    int x = 1;
    int col = 0;
    for (const TextSegment* p = first; p; p = p->next) {
        int end = col + p->length;
        if (end <= sel_start_col) {
            x = DrawRun(dc, p, p->text, p->length, y, x);
        } else if (col >= sel_start_col) {
            x = DrawSelectedRun(dc, p, p->text, p->length, y, x);
        } else {
            int cut = sel_start_col - col;
            x = DrawRun(dc, p, p->text, cut, y, x);
            x = DrawSelectedRun(dc, p, p->text + cut, p->length - cut, y, x);
        }
        col = end;
    }
}

// sel_end_col is inclusive. column_of_first lets a caller begin partway along a row, at the column
// of its first piece.
void OutputText::DrawLastSelectedRow(wxDC& dc, const TextSegment* first, int y, int x,
                                     int column_of_first) {
    int col = column_of_first;
    for (const TextSegment* p = first; p; p = p->next) {
        int end = col + p->length;
        if (end <= sel_end_col + 1) {
            x = DrawSelectedRun(dc, p, p->text, p->length, y, x);
        } else if (col > sel_end_col) {
            x = DrawRun(dc, p, p->text, p->length, y, x);
        } else {
            int cut = sel_end_col + 1 - col;
            x = DrawSelectedRun(dc, p, p->text, cut, y, x);
            x = DrawRun(dc, p, p->text + cut, p->length - cut, y, x);
        }
        col = end;
    }
}

void OutputText::DrawSingleSelectedRow(wxDC& dc, const TextSegment* first, int y) {
    int x = 1;
    int col = 0;
    const TextSegment* p = first;
    // Pieces that end at or before the start column are drawn plain.
    while (p && col + p->length <= sel_start_col) {
        x = DrawRun(dc, p, p->text, p->length, y, x);
        col += p->length;
        p = p->next;
    }
    if (!p) {
        return;
    }
    // When the start falls on a piece boundary, the rest of the row is handled like a last
    // selected row from that column.
    if (col == sel_start_col) {
        DrawLastSelectedRow(dc, p, y, x, col);
        return;
    }
    int end = col + p->length;
    int cut = sel_start_col - col;
    x = DrawRun(dc, p, p->text, cut, y, x);
    // When the end also falls inside the start piece, that piece is drawn in three parts. For
    // example, a piece covering columns 10–19, with start 12 and end 15, gives 2 plain, 4
    // highlighted and 4 plain characters.
    if (sel_end_col + 1 < end) {
        int selected = sel_end_col + 1 - sel_start_col;
        // An end column before the start column highlights nothing.
        if (selected > 0) {
            x = DrawSelectedRun(dc, p, p->text + cut, selected, y, x);
        } else {
            selected = 0;
        }
        x = DrawRun(dc, p, p->text + cut + selected, p->length - cut - selected, y, x);
        for (p = p->next; p; p = p->next) {
            x = DrawRun(dc, p, p->text, p->length, y, x);
        }
        return;
    }
    // The selection runs past this piece: its remainder is highlighted, and the following pieces
    // continue from column end.
    x = DrawSelectedRun(dc, p, p->text + cut, p->length - cut, y, x);
    DrawLastSelectedRow(dc, p->next, y, x, end);
}

bool OutputText::PointToRowColumn(int x, int y, int* row, int* column_out) {
    if (line_height <= 0) {
        return false;
    }
    if (x < 0) {
        x = 0;
    }
    wxSize size = GetSize();
    // offset_pixels is measured from the bottom row's top edge. For example, height 100,
    // line_height 20 and y = 15 give -65. Truncating division gives -3 with a negative remainder,
    // which is adjusted to -4: the band at y 0–19 is bottom_row − 4.
    int offset_pixels = y - (size.GetHeight() - line_height);
    // Floor division: a point above the bottom row's band gives a negative offset.
    int offset = offset_pixels / line_height;
    if (offset_pixels % line_height != 0 && offset_pixels < 0) {
        --offset;
    }
    // The sum is taken in long long so that it cannot overflow. The row is then clamped to [0,
    // current_row], so a point above or below the text still names a row.
    long long wanted = static_cast<long long>(bottom_row) + offset;
    int r = static_cast<int>(std::max(0LL, std::min(wanted, static_cast<long long>(current_row))));
    TextRow* text_row = RowAt(r);
    // A row not created yet, such as an empty current row, reports current_row with column 0.
    if (!text_row) {
        *row = current_row;
        *column_out = 0;
        return true;
    }
    *row = r;
    int index = 0;
    long long sum = 0;
    // The column is that of the first character whose right edge reaches x. A point past the row's
    // end gives the row's character count.
    for (const TextSegment* p = text_row->head; p; p = p->next) {
        for (int k = 0; k < p->length; ++k) {
            sum += char_widths[static_cast<unsigned char>(p->text[k])];
            if (sum >= x) {
                *column_out = index;
                return true;
            }
            ++index;
        }
    }
    *column_out = index;
    return true;
}

void OutputText::AppendRowText(const TextRow* row, int from, int to, std::string* out) {
    int col = 0;
    // Pieces wholly before from add nothing, and the walk stops once col reaches to; a to past the
    // row's end ends at its last piece.
    for (const TextSegment* p = row->head; p && col < to; p = p->next) {
        int begin = std::max(from, col);
        int end = std::min(to, col + p->length);
        if (begin < end) {
            out->append(p->text + (begin - col), static_cast<size_t>(end - begin));
        }
        col += p->length;
    }
}

// The text is built row by row, with "\r\n" added only after rows that end a line, so wrapped rows
// join without a break. If any row in the range is missing, nothing is copied.
void OutputText::CopySelection() {
    std::string text;
    const TextRow* start = RowAt(sel_start_row);
    if (!start) {
        return;
    }
    // Columns are inclusive; an end column at the row's length means through its end.
    if (sel_start_row == sel_end_row) {
        AppendRowText(start, sel_start_col, sel_end_col + 1, &text);
        CopyToClipboard(text.c_str());
        return;
    }
    // The first row contributes from the start column through its end.
    AppendRowText(start, sel_start_col, start->CharacterCount(), &text);
    if (start->ends_line) {
        text += "\r\n";
    }
    for (int r = sel_start_row + 1; r < sel_end_row; ++r) {
        const TextRow* middle = RowAt(r);
        if (!middle) {
            return;
        }
        AppendRowText(middle, 0, middle->CharacterCount(), &text);
        if (middle->ends_line) {
            text += "\r\n";
        }
    }
    const TextRow* last = RowAt(sel_end_row);
    if (!last) {
        return;
    }
    // The last row contributes from its beginning through sel_end_col, inclusive.
    AppendRowText(last, 0, sel_end_col + 1, &text);
    CopyToClipboard(text.c_str());
}

// Clears the selection, the anchor and the drag end; the refresh removes any highlight already
// drawn.
void OutputText::ResetSelection() {
    selection_active = 0;
    sel_start_row = sel_start_col = 0;
    sel_end_row = sel_end_col = 0;
    anchor_row = anchor_col = 0;
    drag_row = drag_col = 0;
    Refresh();
}
