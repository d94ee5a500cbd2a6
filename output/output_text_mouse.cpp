// The output text area's mouse handling: selecting by dragging, scrolling while dragging outside
// the window, recognising web links under a click, and writing to the clipboard.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/bounded_text.h"
#include "output/output_text.h"
#include "ui/main_frame.h"

// Every mouse event in the table arrives here. Only events with a button held go on, and of those
// only events with the left button held.
void OutputText::OnMouse(wxMouseEvent& event) {
    if (!event.LeftIsDown() && !event.MiddleIsDown() && !event.RightIsDown()) {
        return;
    }
    int x = event.GetX();
    int y = event.GetY();
    // A release of the left button reports it as up, so releasing changes nothing.
    if (!event.LeftIsDown()) {
        return;
    }
    int row = 0;
    int col = 0;
    // The point is clamped to the text. This returns false only when no line height has been
    // measured.
    if (!PointToRowColumn(x, y, &row, &col)) {
        return;
    }
    wxEventType type = event.GetEventType();
    // A left press first tries to open a link under the point. Otherwise it clears any selection
    // and puts both the anchor and the drag end at the point, so a selection only appears once the
    // mouse moves.
    if (type == wxEVT_LEFT_DOWN) {
        if (TryOpenUrlAt(row, col)) {
            return;
        }
        selection_active = 0;
        anchor_row = drag_row = row;
        anchor_col = drag_col = col;
        Refresh();
    }
    // Dragging outside the window scrolls by distance × 4 × line_height / height rows. For
    // example, with height 400, line_height 16 and y = -50, that is 50 × 64 / 400 = 8 rows up.
    // Dragging inside the window stops follow mode.
    if (type == wxEVT_MOTION) {
        drag_row = row;
        drag_col = col;
        selection_active = 1;
        int height =
            std::max(1, GetSize().GetHeight());  // a window of no height must not divide by 0
        long long rows_per_pixel_scale = 4LL * line_height;
        if (y < 0) {
            long long n = (-static_cast<long long>(y) * rows_per_pixel_scale) / height;
            if (main_frame) {
                main_frame->ScrollUp(static_cast<int>(std::min<long long>(n, 0x7FFFFFFF)));
            }
        } else if (y > height) {
            long long n = ((static_cast<long long>(y) - height) * rows_per_pixel_scale) / height;
            if (main_frame) {
                main_frame->ScrollDown(static_cast<int>(std::min<long long>(n, 0x7FFFFFFF)));
            }
        } else if (main_frame) {
            main_frame->StopFollowing();
        }
    }
    // Anchor and drag end are ordered so that the start comes first, by row and then by column.
    // Equal points take the else branch. Each change of the selection is copied to the clipboard
    // at once.
    if (selection_active) {
        if (drag_row > anchor_row || (drag_row == anchor_row && drag_col > anchor_col)) {
            sel_start_row = anchor_row;
            sel_start_col = anchor_col;
            sel_end_row = drag_row;
            sel_end_col = drag_col;
        } else {
            sel_start_row = drag_row;
            sel_start_col = drag_col;
            sel_end_row = anchor_row;
            sel_end_col = anchor_col;
        }
        CopySelection();
        Refresh();
    }
}

// Returns 1 when the character at col lies inside a link: the link is queued and selected. Returns
// 0 otherwise, leaving the selection alone.
int OutputText::TryOpenUrlAt(int row, int col) {
    const TextRow* text_row = RowAt(row);
    if (!text_row || col < 0) {
        return 0;
    }
    // Columns are counted over the row's pieces joined into one text.
    BoundedText joined;
    for (const TextSegment* p = text_row->head; p; p = p->next) {
        joined.Append(p->text);
    }
    int length = static_cast<int>(std::strlen(joined.data));
    const char* text = joined.data;
    if (col >= length || !IsUrlChar(static_cast<unsigned char>(text[col]))) {
        return 0;
    }
    // The word grows in both directions over link characters, giving the inclusive range [start,
    // end].
    int start = col;
    while (start > 0 && IsUrlChar(static_cast<unsigned char>(text[start - 1]))) {
        --start;
    }
    int end = col;
    while (end + 1 < length && IsUrlChar(static_cast<unsigned char>(text[end + 1]))) {
        ++end;
    }
    // A sentence's full stop after an address is not part of it.
    while (start < end && text[start] == '.') {
        ++start;
    }
    while (start < end && text[end] == '.') {
        --end;
    }
    std::string word(text + start, static_cast<size_t>(end - start + 1));
    int dots = 0;
    int ats = 0;
    for (char c : word) {
        dots += c == '.';
        ats += c == '@';
    }
    // No dot: no host name. An '@': an e-mail address, not a page.
    if (dots == 0 || ats > 0) {
        return 0;
    }
    if (!IsUrl(word.c_str())) {
        return 0;
    }
    if (main_frame) {
        main_frame->QueueUrl(word.c_str());
    }
    // The link's characters become the selection, which is copied like a dragged one.
    selection_active = 1;
    sel_start_row = anchor_row = row;
    sel_start_col = anchor_col = start;
    sel_end_row = drag_row = row;
    sel_end_col = drag_col = end;
    CopySelection();
    Refresh();
    return 1;
}

// Printable ASCII, except ! " ' , and the backtick.
bool OutputText::IsUrlChar(unsigned char c) {
    if (c < 0x21 || c > 0x7E) {
        return false;
    }
    return c != '!' && c != '"' && c != '\'' && c != ',' && c != '`';
}

bool OutputText::IsUrl(const char* word) {
    // A word that begins with one of these prefixes is a link without further checks.
    static const char* const kSchemes[] = {"http://", "https://", "ftp://", "www."};
    if (!word) {
        return false;
    }
    for (const char* scheme : kSchemes) {
        if (std::strncmp(word, scheme, std::strlen(scheme)) == 0) {
            return true;
        }
    }
    // A colon is allowed only when a digit follows it, as in a port number.
    for (const char* p = word; *p; ++p) {
        if (*p == ':' && !(p[1] >= '0' && p[1] <= '9')) {
            return false;
        }
    }
    // A dot, two to four lowercase letters (taken greedily, no backtracking), then the end or '/'.
    for (const char* p = word; *p; ++p) {
        if (*p != '.') {
            continue;
        }
        int letters = 0;
        // For example, "x.com/a" matches at ".com" followed by '/'. In "x.museum", "muse" is
        // followed by 'u', so that dot does not match.
        while (letters < 4 && p[1 + letters] >= 'a' && p[1 + letters] <= 'z') {
            ++letters;
        }
        char after = p[1 + letters];
        if (letters >= 2 && (after == '\0' || after == '/')) {
            return true;
        }
    }
    return false;
}

// The clipboard's contents are replaced by text read as 8-bit data. If the clipboard cannot be
// opened, nothing is copied.
void OutputText::CopyToClipboard(const char* text) {
    if (!wxTheClipboard->Open()) {
        return;
    }
    wxTheClipboard->SetData(new wxTextDataObject(wxString::From8BitData(text)));
    wxTheClipboard->Close();
}
