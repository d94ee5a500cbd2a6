// The output text area's store of text: appending, splitting at newlines, word wrapping, the row
// table, rebuilding, clearing, font measuring and the scroll position.
#include "output/output_text.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "core/settings.h"

namespace {

static_assert(alignof(TextRow) <= PieceArena::kAlignment, "rows live in the arena");

// Tab expansion only needs the column modulo 8; keep it far from overflow on endless lines.
constexpr int kColumnWrapLimit = 1 << 30;

}  // namespace

OutputText::OutputText() = default;

OutputText::OutputText(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style, const wxString& name)
    : OutputText() {
    Create(parent, id, pos, size, style, name);
}

bool OutputText::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                        long style, const wxString& name) {
    // The paint covers every pixel and the erase handler does nothing: no flicker while text
    // streams in.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, pos, size, style, name)) {
        return false;
    }
    background = *wxBLACK;
    foreground = *wxWHITE;
    ResetSelection();
    segments = nullptr;
    segments_tail = &segments;
    current_row = 0;
    column = 0;
    bottom_row = 0;
    scroll_lock = 0;
    rows.Release();
    rows.Grow();
    row_capacity = rows.capacity();
    if (output_font && output_font->IsOk()) {
        SetTextFont(*output_font);
    } else {
        SetTextFont(wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    }
    return true;
}

OutputText::~OutputText() {
    rows.Release();
    row_storage.Release();
    TextSegment::DestroyChain(segments);
    segments = nullptr;
    segments_tail = &segments;
}

void OutputText::AppendText(const char* text) {
    if (!text) {
        text = "";
    }
    wxMutexLocker locker(lock);
    char buffer[kMaxTextLength + 1];
    int length = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == '\t') {
            int stop = (column / 8) * 8 + 8;
            while (column < stop) {
                if (length < kMaxTextLength) {
                    buffer[length++] = ' ';
                }
                ++column;
            }
        } else if (c == '\n' || c == '\r') {
            if (length < kMaxTextLength) {
                buffer[length++] = c;
            }
            column = 0;
        } else {
            if (length < kMaxTextLength) {
                buffer[length++] = c;
            }
            ++column;
        }
        if (column >= kColumnWrapLimit) {
            column %= 8;
        }
    }
    TextSegment* segment = TextSegment::Create(TextSegment::Pack(background),
                                               TextSegment::Pack(foreground), buffer, length, 0);
    *segments_tail = segment;
    segments_tail = &segment->next;
    wrap_width = GetSize().GetWidth();
    AddSegmentLines(segment);
}

void OutputText::AddSegmentLines(TextSegment* segment) {
    const char* rest = segment->text;
    const char* end = rest + segment->length;
    while (rest < end) {
        const char* newline =
            static_cast<const char*>(std::memchr(rest, '\n', static_cast<size_t>(end - rest)));
        const char* stop = newline ? newline : end;
        AddToRow(rest, static_cast<int>(stop - rest), segment);
        if (!newline) {
            break;
        }
        if (TextRow* row = RowAt(current_row)) {
            row->ends_line = 1;
        }
        ++current_row;
        if (scroll_lock == 0) {
            bottom_row = current_row;
        }
        rest = newline + 1;
    }
}

void OutputText::AddToRow(const char* text, int length, const TextSegment* style) {
    TextRow* row = GetRow(current_row);
    row->Append(TextSegment::CreateIn(row_storage, style->background, style->foreground, text,
                                      length, TextWidth(text, length)));
    if (row->width >= wrap_width) {
        WrapRow(row);
    }
}

bool OutputText::FindWrapPoint(TextSegment* first, TextSegment** piece, int* kept) const {
    long long x = 0;
    TextSegment* blank_piece = nullptr;
    int blank_kept = 0;
    TextSegment* fit_piece = nullptr;
    int fit_kept = 0;
    for (TextSegment* p = first; p; p = p->next) {
        for (int k = 1; k <= p->length; ++k) {
            unsigned char c = static_cast<unsigned char>(p->text[k - 1]);
            x += char_widths[c];
            if (x >= wrap_width) {
                // The overflowing character itself is never a break point.
                if (blank_piece) {
                    *piece = blank_piece;
                    *kept = blank_kept;
                    return true;
                }
                if (fit_piece) {
                    *piece = fit_piece;
                    *kept = fit_kept;
                    return true;
                }
                return false;
            }
            if (c == ' ' || c == '\t') {
                blank_piece = p;
                blank_kept = k;
            }
            fit_piece = p;
            fit_kept = k;
        }
    }
    if (fit_piece) {
        *piece = fit_piece;
        *kept = fit_kept;
        return true;
    }
    return false;
}

void OutputText::WrapRow(TextRow* row) {
    for (;;) {
        TextSegment* split = nullptr;
        int kept = 0;
        if (!FindWrapPoint(row->head, &split, &kept)) {
            return;  // not even one character fits: the row stays wider than the window
        }
        TextSegment** link = &row->head;
        long long upper_width = 0;
        while (*link != split) {
            upper_width += (*link)->width;
            link = &(*link)->next;
        }
        int kept_width = TextWidth(split->text, kept);
        upper_width += kept_width;

        // The kept characters are copied into a new piece for the upper row and the piece itself,
        // advanced past them, goes down with the rest: a break copies only what stays up, so a
        // long word broken over many rows costs storage in proportion to its length.
        TextSegment* upper = TextSegment::CreateIn(
            row_storage, split->background, split->foreground, split->text, kept, kept_width);
        *link = upper;
        row->tail = &upper->next;
        TextSegment* lower = split;  // keeps its successors
        lower->text += kept;
        lower->length -= kept;
        lower->width -= kept_width;
        long long lower_width = row->width - upper_width;
        row->width = upper_width;

        ++current_row;
        if (scroll_lock == 0) {
            bottom_row = current_row;
        }
        TextRow* next_row = GetRow(current_row);
        long long before = next_row->width;
        next_row->Append(lower);
        next_row->width = before + lower_width;
        if (next_row->width < wrap_width) {
            return;
        }
        row = next_row;
    }
}

TextRow* OutputText::GetRow(int index) {
    while (index >= row_capacity) {
        rows.Grow();
        row_capacity = rows.capacity();
    }
    TextRow*& entry = rows[index];
    if (!entry) {
        entry = new (row_storage.Allocate(sizeof(TextRow))) TextRow();
    }
    return entry;
}

TextRow* OutputText::RowAt(int index) const {
    if (index < 0 || index >= row_capacity || index >= rows.capacity()) {
        return nullptr;
    }
    return rows[index];
}

int OutputText::TextWidth(const char* text, int length) const {
    int width = 0;
    for (int i = 0; i < length; ++i) {
        width += char_widths[static_cast<unsigned char>(text[i])];
    }
    return width;
}

void OutputText::SetColours(const wxColour& new_foreground, const wxColour& new_background) {
    foreground = new_foreground;
    background = new_background;
}

void OutputText::SetTextFont(const wxFont& new_font) {
    font = new_font;
    MeasureFont();
    Relayout();
}

void OutputText::MeasureFont() {
    wxBitmap bitmap(100, 100);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    for (int i = 0; i < 256; ++i) {
        char c = static_cast<char>(i);
        wxString text = i == 0 ? wxString() : wxString::From8BitData(&c, 1);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        char_widths[i] = w;
    }
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("f", &w, &h);
    line_height = h;
}

void OutputText::DestroyRows() {
    // Only rows up to the current one can exist. The rows and their pieces live in row_storage,
    // which the caller resets or releases.
    rows.EmptyFirst(current_row + 1);
}

void OutputText::Relayout() {
    ResetSelection();
    wxMutexLocker locker(lock);
    DestroyRows();
    // The same text is about to be laid out again: keep the blocks.
    row_storage.Reset();
    current_row = 0;
    bottom_row = 0;
    wrap_width = GetSize().GetWidth();
    for (TextSegment* segment = segments; segment; segment = segment->next) {
        AddSegmentLines(segment);
    }
}

void OutputText::RelayoutAndRedraw() {
    Relayout();
    // GTK draws only inside paint events: ask for one and have it run now.
    Refresh();
    Update();
}

void OutputText::Clear() {
    // A selection left from before would name rows that new text fills; hide it.
    ResetSelection();
    wxMutexLocker locker(lock);
    DestroyRows();
    row_storage.Release();
    current_row = 0;
    column = 0;
    bottom_row = 0;
    TextSegment::DestroyChain(segments);
    segments = nullptr;
    segments_tail = &segments;
}

void OutputText::ScrollTo(int row) {
    bottom_row = std::max(0, std::min(row, current_row));
    Refresh();
}

int OutputText::GetVisibleRows() {
    if (line_height <= 0) {
        return 20;
    }
    return std::max(1, GetSize().GetHeight() / line_height);
}

void OutputText::GetScrollInfo(int* bottom, int* current, int* visible) {
    if (bottom) {
        *bottom = bottom_row;
    }
    if (current) {
        *current = current_row;
    }
    if (visible) {
        *visible = GetVisibleRows();
    }
}
