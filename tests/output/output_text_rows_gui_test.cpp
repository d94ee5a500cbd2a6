// Output text store: appending, newline splitting, tab expansion, wrapping, the row table,
// rebuilding, clearing and the scroll position.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "output/output_text.h"

namespace {

// A row as text: pieces joined by '|', and '$' when a newline closed it; "<missing>" when the
// row was never created.
std::string Describe(const TextRow* row) {
    // RowAt returns null for a row that was never created or lies outside the table.
    if (!row) {
        return "<missing>";
    }
    std::string out;
    for (const TextSegment* p = row->head; p; p = p->next) {
        if (p != row->head) {
            out += '|';
        }
        // Appends exactly length characters of each piece.
        out.append(p->text, static_cast<size_t>(p->length));
    }
    if (row->ends_line) {
        out += '$';
    }
    return out;
}

class OutputTextRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "rows");
        // A panel in between keeps the frame from stretching the text area over its client area.
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(1400, 1000));
        text = new OutputText();
        // 1200 pixels wide, so the split cases never wrap.
        ASSERT_TRUE(text->Create(panel, wxID_ANY, wxPoint(0, 0), wxSize(1200, 400), 0, "panel"));
        cw = text->char_widths[static_cast<unsigned char>('a')];
        ASSERT_GT(cw, 0);
        ASSERT_GT(text->line_height, 0);
        // The wrapping cases count in characters: they need a font where every printable ASCII
        // character is equally wide.
        for (int c = 0x20; c < 0x7F; ++c) {
            ASSERT_EQ(text->char_widths[c], cw) << "character " << c;
        }
    }
    void TearDown() override { delete frame; }

    // Keeps the height and rewraps the stored text at the new width.
    void SetWidth(int pixels) {
        text->SetSize(pixels, text->GetSize().GetHeight());
        text->Relayout();
    }
    std::vector<std::string> AllRows() {
        std::vector<std::string> out;
        // Runs through current_row inclusive, so an uncreated current row shows up as "<missing>".
        for (int r = 0; r <= text->current_row; ++r) {
            out.push_back(Describe(text->RowAt(r)));
        }
        return out;
    }
    const TextSegment* LastSegment() {
        // segments is a list of every stored piece in the order appended. Its last element holds
        // the most recent text.
        const TextSegment* s = text->segments;
        while (s && s->next) {
            s = s->next;
        }
        return s;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    OutputText* text = nullptr;
    int cw = 0;
};

// A new control has a 1000-entry row table, no row 0 and no pieces, and draws white on black.
TEST_F(OutputTextRowsTest, StartsEmptyWithTableOfOneThousandRows) {
    EXPECT_EQ(text->row_capacity, 1000);
    EXPECT_EQ(text->current_row, 0);
    EXPECT_EQ(text->bottom_row, 0);
    EXPECT_EQ(text->RowAt(0), nullptr);
    EXPECT_EQ(text->segments, nullptr);
    EXPECT_EQ(text->foreground, *wxWHITE);
    EXPECT_EQ(text->background, *wxBLACK);
}

struct SplitCase {
    const char* name;
    std::vector<const char*> appends;
    std::vector<std::string> rows;  // rows 0..current_row
    int current_row;
};

TEST_F(OutputTextRowsTest, SplitsAtNewlines) {
    // A trailing newline leaves the new current row uncreated. An empty append creates no row. A
    // carriage return stays in the text. Text without a newline continues the open row as a
    // further piece, as in "ab|cd$".
    const SplitCase cases[] = {
        {"line then open text", {"abc\n", "def"}, {"abc$", "def"}, 1},
        {"two newlines", {"\n\n"}, {"$", "$", "<missing>"}, 2},
        {"empty append", {""}, {"<missing>"}, 0},
        {"empty append after text", {"ab", ""}, {"ab"}, 0},
        {"text continues the open row", {"ab", "cd\nef"}, {"ab|cd$", "ef"}, 1},
        {"carriage return kept", {"a\rb\n"}, {"a\rb$", "<missing>"}, 1},
        {"newline at start of rest", {"a\n\nb"}, {"a$", "$", "b"}, 2},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        text->Clear();
        for (const char* a : c.appends) {
            text->AppendText(a);
        }
        EXPECT_EQ(AllRows(), c.rows);
        EXPECT_EQ(text->current_row, c.current_row);
        // With scroll_lock unset, bottom_row follows current_row.
        EXPECT_EQ(text->bottom_row, c.current_row);  // following
    }
}

TEST_F(OutputTextRowsTest, EmptyAppendIsStoredButChangesNoRow) {
    text->AppendText("");
    ASSERT_NE(text->segments, nullptr);
    // The empty append is stored as a piece of length 0, even though no row refers to it.
    EXPECT_EQ(text->segments->length, 0);
    EXPECT_EQ(text->RowAt(0), nullptr);
}

TEST_F(OutputTextRowsTest, CarriageReturnIsACharacterOfItsOwnWidth) {
    text->AppendText("ab\rc");
    const TextRow* row = text->RowAt(0);
    ASSERT_NE(row, nullptr);
    // '\r' is measured with its own width. The column restarts at 0, and 'c' then makes it 1.
    EXPECT_EQ(row->head->width, 3 * cw + text->char_widths[static_cast<unsigned char>('\r')]);
    EXPECT_EQ(text->column, 1);  // reset by the carriage return
}

struct TabCase {
    const char* name;
    std::vector<const char*> appends;
    std::string last_stored;
    int column;
};

// A tab becomes spaces up to the next multiple of 8 of the running column, and that column carries
// across appends. Examples: "ab" then a tab gives 6 spaces to reach column 8, and column 7 gives a
// single space. In "a\t\tb", 7 spaces and then 8 follow "a", ending at column 17.
TEST_F(OutputTextRowsTest, ExpandsTabsToTheNextMultipleOfEight) {
    const TabCase cases[] = {
        {"column 2 across appends", {"ab", "\t"}, "      ", 8},
        {"column 8", {"abcdefgh", "\t"}, "        ", 16},
        {"column 7", {"abcdefg", "\t"}, " ", 8},
        {"column 0", {"\tx"}, "        x", 9},
        {"two tabs", {"a\t\tb"}, "a               b", 17},
        {"carriage return resets", {"abc\r\t"}, "abc\r        ", 8},
        {"newline resets", {"abc\n", "\t"}, "        ", 8},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        text->Clear();
        for (const char* a : c.appends) {
            text->AppendText(a);
        }
        ASSERT_NE(LastSegment(), nullptr);
        EXPECT_EQ(std::string(LastSegment()->text), c.last_stored);
        EXPECT_EQ(LastSegment()->length, static_cast<int>(c.last_stored.size()));
        EXPECT_EQ(text->column, c.column);
    }
}

// A piece keeps at most 7999 characters, but the column keeps counting the dropped ones. A tab at
// column 8005 therefore adds 3 spaces. In the second case, the tab at column 7996 wants 4 spaces
// but only 3 fit, and 'z' is dropped. The column still advances 4 for the tab and 1 for 'z',
// reaching 8001.
TEST_F(OutputTextRowsTest, KeepsTheFirst7999CharactersAndStillCountsTheColumn) {
    std::string long_text(8005, 'x');
    text->AppendText(long_text.c_str());
    EXPECT_EQ(text->segments->length, 7999);
    EXPECT_EQ(std::string(text->segments->text), std::string(7999, 'x'));
    EXPECT_EQ(text->column, 8005);
    text->AppendText("\t");  // 8005 -> 8008
    EXPECT_EQ(std::string(LastSegment()->text), "   ");

    // A tab that crosses the limit keeps only the spaces that fit.
    text->Clear();
    text->AppendText((std::string(7996, 'y') + "\tz").c_str());
    EXPECT_EQ(text->segments->length, 7999);
    EXPECT_EQ(std::string(text->segments->text + 7996), "   ");
    EXPECT_EQ(text->column, 8001);
}

struct WrapCase {
    const char* name;
    int width_chars;
    int width_extra;  // pixels added to width_chars * character width
    std::vector<const char*> appends;
    std::vector<std::string> rows;
};

// A row must be narrower than the window, so width N*cw holds N-1 characters. The break falls
// after the last blank that fits, and a blank that does not fit starts the next row. A word with
// no blank is cut wherever the row fills. A width under one character, or zero, leaves the text
// unwrapped.
TEST_F(OutputTextRowsTest, WrapsRowsToTheWindowWidth) {
    const WrapCase cases[] = {
        {"fits with one pixel to spare", 5, 1, {"abcde"}, {"abcde"}},
        {"exact width does not fit", 5, 0, {"abcde"}, {"abcd", "e"}},
        {"break after last blank", 6, 0, {"ab cdefg"}, {"ab ", "cdefg"}},
        {"overflowing blank begins next row", 5, 0, {"abcd efg"}, {"abcd", " efg"}},
        {"long word broken repeatedly", 4, 0, {"abcdefghij"}, {"abc", "def", "ghi", "j"}},
        {"only the last row ends the line",
         4,
         0,
         {"abcdefghij\nk"},
         {"abc", "def", "ghi", "j$", "k"}},
        {"blank ending a piece leaves an empty piece",
         5,
         0,
         {"ab ", "cdefg"},
         {"ab ", "|cdef", "g"}},
        {"break inside a later piece", 5, 0, {"ab", "cdef"}, {"ab|cd", "ef"}},
        {"tab spaces are break points", 12, 0, {"ab\tcdefgh"}, {"ab      ", "cdefgh"}},
        {"narrower than the first character", 0, 1, {"abc\nde"}, {"abc$", "de"}},
        {"no width at all", 0, 0, {"abc"}, {"abc"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        text->Clear();
        SetWidth(c.width_chars * cw + c.width_extra);
        for (const char* a : c.appends) {
            text->AppendText(a);
        }
        EXPECT_EQ(AllRows(), c.rows);
        EXPECT_EQ(text->bottom_row, text->current_row);
        // Every wrapped row is narrower than the window (or has only its one first character).
        for (int r = 0; r <= text->current_row; ++r) {
            const TextRow* row = text->RowAt(r);
            // Unwrapped rows at width 0 may be wider than the window, so they are left out of the
            // width checks.
            if (!row || c.width_chars == 0) {
                continue;
            }
            long long sum = 0;
            for (const TextSegment* p = row->head; p; p = p->next) {
                // The font is fixed width, so a piece is exactly length*cw pixels wide.
                EXPECT_EQ(p->width, p->length * cw);
                sum += p->width;
            }
            EXPECT_EQ(row->width, sum);
            EXPECT_LT(row->width, text->GetSize().GetWidth());
        }
    }
}

TEST_F(OutputTextRowsTest, SplitPiecesKeepTheirColours) {
    // At 5*cw, rows hold 4 characters. Breaking after the blank of "ab " leaves an empty
    // red-on-blue remainder at the start of row 1.
    SetWidth(5 * cw);
    text->SetColours(*wxRED, *wxBLUE);
    text->AppendText("ab ");
    text->SetColours(*wxGREEN, *wxBLACK);
    text->AppendText("cdefg");
    const TextRow* row1 = text->RowAt(1);
    ASSERT_NE(row1, nullptr);
    ASSERT_EQ(Describe(row1), "|cdef");
    EXPECT_EQ(row1->head->Foreground(), *wxRED);
    EXPECT_EQ(row1->head->Background(), *wxBLUE);
    EXPECT_EQ(row1->head->next->Foreground(), *wxGREEN);
    EXPECT_EQ(text->RowAt(2)->head->Foreground(), *wxGREEN);
}

TEST_F(OutputTextRowsTest, RebuildRewrapsTheStoredTextAtTheNewWidth) {
    // At width 0 nothing wraps. At 9*cw a row holds 8 characters, so "one two " fills row 0. At
    // 100*cw the rows are rebuilt from the stored pieces and join up again.
    SetWidth(0);
    text->AppendText("one two three\nfour");
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"one two three$", "four"}));
    SetWidth(9 * cw);
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"one two ", "three$", "four"}));
    SetWidth(100 * cw);
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"one two three$", "four"}));
    EXPECT_EQ(text->bottom_row, 1);
}

// Scroll lock keeps bottom_row where it is during appends. A rebuild while locked resets it to 0.
// At 3*cw rows hold 2 characters, so "abcdefg" becomes four rows. Once unlocked, the next append
// jumps back: "h" joins "g", and the newline makes current row 7.
TEST_F(OutputTextRowsTest, ScrollLockKeepsTheBottomRow) {
    text->AppendText("a\n");
    EXPECT_EQ(text->bottom_row, 1);
    text->scroll_lock = 1;
    SetWidth(3 * cw);
    EXPECT_EQ(text->bottom_row, 0);  // a rebuild while scrolled back starts at the top
    text->ScrollTo(1);
    text->AppendText("b\nc\nabcdefg");  // newlines and wraps both add rows
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"a$", "b$", "c$", "ab", "cd", "ef", "g"}));
    EXPECT_EQ(text->bottom_row, 1);
    text->scroll_lock = 0;
    text->AppendText("h\n");
    EXPECT_EQ(text->current_row, 7);
    EXPECT_EQ(text->bottom_row, 7);
}

TEST_F(OutputTextRowsTest, RebuildResetsTheSelection) {
    // A rebuild clears every selection field, including the anchor column.
    text->AppendText("abc\ndef");
    text->selection_active = 1;
    text->sel_end_row = 1;
    text->anchor_col = 2;
    text->Relayout();
    EXPECT_EQ(text->selection_active, 0);
    EXPECT_EQ(text->sel_end_row, 0);
    EXPECT_EQ(text->anchor_col, 0);
}

// Appending into row 1000 grows the table to 2000. Existing rows keep their pointers, and indexes
// outside the created rows, negative ones included, give null.
TEST_F(OutputTextRowsTest, RowOneThousandGrowsTheTable) {
    for (int i = 0; i < 1000; ++i) {
        text->AppendText(("line " + std::to_string(i) + "\n").c_str());
    }
    EXPECT_EQ(text->row_capacity, 1000);
    TextRow* row5 = text->RowAt(5);
    text->AppendText("last");
    EXPECT_EQ(text->row_capacity, 2000);
    EXPECT_EQ(text->RowAt(5), row5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Describe(text->RowAt(i)), "line " + std::to_string(i) + "$");
    }
    EXPECT_EQ(Describe(text->RowAt(1000)), "last");
    EXPECT_EQ(text->RowAt(1001), nullptr);
    EXPECT_EQ(text->RowAt(2000), nullptr);
    EXPECT_EQ(text->RowAt(-1), nullptr);
    // Clearing keeps the grown table.
    text->Clear();
    EXPECT_EQ(text->row_capacity, 2000);
    EXPECT_EQ(text->RowAt(5), nullptr);
}

// The table grows a step at a time without moving what it holds: a table copied whole into a
// larger one makes the growing append cost more the longer the scrollback is.
TEST_F(OutputTextRowsTest, GrowingTheTableMovesNoEntry) {
    for (int i = 0; i <= 1000; ++i) {
        text->AppendText(("line " + std::to_string(i) + "\n").c_str());
    }
    // 999 and 1000 sit on either side of the first 1000-entry step.
    const int watched[] = {0, 999, 1000};
    TextRow* const* places[3];
    for (int k = 0; k < 3; ++k) {
        places[k] = &text->rows[watched[k]];
    }
    for (int i = 0; i < 40000; ++i) {
        text->AppendText("more\n");
    }
    // 1001 plus 40000 lines make current row 41001, and the table grows in steps of 1000 to 42000
    // entries.
    EXPECT_EQ(text->row_capacity, 42000);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(watched[k]);
        // The entry's address must stay the same, not just the row it points to.
        EXPECT_EQ(&text->rows[watched[k]], places[k]) << "the entry moved";
        EXPECT_EQ(Describe(text->RowAt(watched[k])), "line " + std::to_string(watched[k]) + "$");
    }
}

// Clear drops the text, rows, column, scroll position and selection. The scroll lock, colours and
// table capacity stay.
TEST_F(OutputTextRowsTest, ClearEmptiesEverythingAndHidesTheSelection) {
    text->SetColours(*wxRED, *wxBLUE);
    text->AppendText("abc\ndef");
    text->scroll_lock = 1;
    text->selection_active = 1;
    text->sel_start_row = 1;
    text->sel_end_col = 3;
    text->Clear();
    EXPECT_EQ(text->segments, nullptr);
    EXPECT_EQ(text->current_row, 0);
    EXPECT_EQ(text->column, 0);
    EXPECT_EQ(text->bottom_row, 0);
    EXPECT_EQ(text->RowAt(0), nullptr);
    EXPECT_EQ(text->selection_active, 0);
    EXPECT_EQ(text->sel_start_row, 0);
    EXPECT_EQ(text->sel_end_col, 0);
    // Scroll lock and colours stay.
    EXPECT_EQ(text->scroll_lock, 1);
    EXPECT_EQ(text->foreground, *wxRED);
    text->AppendText("x\n");
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"x$", "<missing>"}));
    EXPECT_EQ(text->segments->Foreground(), *wxRED);
}

// The requested bottom row is clamped to [0, current_row].
TEST_F(OutputTextRowsTest, ScrollToClampsToTheRows) {
    text->AppendText("a\nb\nc\nd");
    const struct {
        const char* name;
        int wanted;
        int bottom;
    } cases[] = {{"negative", -5, 0}, {"inside", 2, 2}, {"last", 3, 3}, {"past the end", 99, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text->ScrollTo(c.wanted);
        EXPECT_EQ(text->bottom_row, c.bottom);
    }
}

TEST_F(OutputTextRowsTest, VisibleRowsAndScrollInfo) {
    // A line height of zero or less gives 20 visible rows. Otherwise the count is the height
    // divided by the line height, rounded down but never below 1, so 5*lh+3 gives 5. GetScrollInfo
    // reports the bottom row, current row and visible count.
    int lh = text->line_height;
    const struct {
        const char* name;
        int height;
        int line_height;
        int visible;
    } cases[] = {
        {"no font measured", 400, 0, 20},           {"negative line height", 400, -3, 20},
        {"lower than one row", 1, lh, 1},           {"no height", 0, lh, 1},
        {"five rows and a bit", 5 * lh + 3, lh, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetSize(300, c.height);
        text->line_height = c.line_height;
        EXPECT_EQ(text->GetVisibleRows(), c.visible);
    }
    text->line_height = lh;
    text->SetSize(300, 4 * lh);
    text->AppendText("a\nb\nc");
    text->ScrollTo(1);
    int bottom = -1, current = -1, visible = -1;
    text->GetScrollInfo(&bottom, &current, &visible);
    EXPECT_EQ(bottom, 1);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(visible, 4);
}

TEST_F(OutputTextRowsTest, NewFontIsMeasuredAndRowsRebuilt) {
    SetWidth(10 * text->char_widths[static_cast<unsigned char>('a')]);
    text->AppendText("abcdefghijklmnopqrst");
    // At 10*cw a row holds 9 characters, so 20 letters become 9 + 9 + 2 across rows 0..2.
    ASSERT_EQ(text->current_row, 2);  // 9 + 9 + 2 characters
    wxFont bigger(20, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    int old_height = text->line_height;
    // A bigger font must be measured again and the rows rebuilt. Wider characters then need more
    // rows, while character 0 still measures 0.
    text->SetTextFont(bigger);
    EXPECT_GT(text->line_height, old_height);
    EXPECT_GT(text->char_widths[static_cast<unsigned char>('a')], cw);
    EXPECT_EQ(text->char_widths[0], 0);
    EXPECT_GT(text->current_row, 2);
}

TEST_F(OutputTextRowsTest, LatinOneBytesAreOneCharacterEach) {
    // Byte 0xE9 counts as one character with its own measured width. The newline then returns the
    // column to 0.
    text->AppendText("caf\xe9\n");
    const TextRow* row = text->RowAt(0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->head->length, 4);
    EXPECT_EQ(row->head->width, 3 * cw + text->char_widths[0xE9]);
    EXPECT_EQ(text->column, 0);
}

}  // namespace
