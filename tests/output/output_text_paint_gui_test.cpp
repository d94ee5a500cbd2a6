// Output text painting, the selection, the point-to-row mapping and copying the selection.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "output/output_text.h"
#include "tests/support/gui_test_support.h"

namespace {

// Compares one pixel's red, green and blue exactly, with no tolerance. Antialiased edge pixels
// therefore match neither colour, which is why the selection test leaves a margin around each
// edge.
bool IsColour(const wxImage& image, int x, int y, int r, int g, int b) {
    return image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
}

// Builds a hidden frame holding a panel and a 400 by 200 OutputText, then records the width of 'a'
// as cw and the line height as lh. Each test computes pixel positions as multiples of these two
// values.
class OutputTextPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "paint");
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(1400, 1000));
        text = new OutputText();
        ASSERT_TRUE(text->Create(panel, wxID_ANY, wxPoint(0, 0), wxSize(400, 200), 0, "panel"));
        cw = text->char_widths[static_cast<unsigned char>('a')];
        lh = text->line_height;
        ASSERT_GT(cw, 0);
        ASSERT_GT(lh, 0);
        // Every printable ASCII character must have the same width. That lets a column be turned
        // into a pixel position as col * cw.
        for (int c = 0x20; c < 0x7F; ++c) {
            ASSERT_EQ(text->char_widths[c], cw) << "character " << c;
        }
    }
    // Deleting the frame also destroys its child windows, the panel and the OutputText among them.
    void TearDown() override { delete frame; }

    // Relayout rewraps the stored text to the new width. Without it, the rows would keep the old
    // wrapping.
    void Resize(int width, int height) {
        text->SetSize(width, height);
        text->Relayout();
    }
    // Paints into a bitmap of the window's size that starts out filled with magenta.
    wxImage Paint() {
        wxSize size = text->GetSize();
        // The bitmap is first filled with magenta. Any magenta pixel left after PaintRows marks a
        // spot the control never painted.
        wxBitmap bitmap(size.GetWidth(), size.GetHeight(), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
            dc.Clear();
            text->PaintRows(dc);
        }
        return bitmap.ConvertToImage();
    }
    // True when some pixel in rows [top, bottom) differs from black.
    static bool HasInk(const wxImage& image, int top, int bottom) {
        // The row range is clamped to the image, so bands reaching above the top or below the
        // bottom are safe to pass.
        for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (!IsColour(image, x, y, 0, 0, 0)) {
                    return true;
                }
            }
        }
        return false;
    }
    static int CountColour(const wxImage& image, int r, int g, int b) {
        int count = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                count += IsColour(image, x, y, r, g, b);
            }
        }
        return count;
    }
    // Sets the selection fields directly, without any mouse handling. Both ends are inclusive:
    // (0,3)-(0,3) selects exactly one character.
    void Select(int start_row, int start_col, int end_row, int end_col) {
        text->selection_active = 1;
        text->sel_start_row = start_row;
        text->sel_start_col = start_col;
        text->sel_end_row = end_row;
        text->sel_end_col = end_col;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    OutputText* text = nullptr;
    int cw = 0;
    int lh = 0;
};

// With a line height of 0 nothing is laid out. The whole window is black, no row is walked, and
// PointToRowColumn fails.
TEST_F(OutputTextPaintTest, NoLineHeightPaintsOnlyBlack) {
    text->AppendText("MMMM\nMMMM");
    text->line_height = 0;
    wxImage image = Paint();
    EXPECT_EQ(CountColour(image, 0, 0, 0), image.GetWidth() * image.GetHeight());
    EXPECT_EQ(text->rows_painted, 0);
    // These odd starting values show that a failed mapping leaves both outputs untouched.
    int row = -7, col = -9;
    EXPECT_FALSE(text->PointToRowColumn(5, 5, &row, &col));
    EXPECT_EQ(row, -7);
    EXPECT_EQ(col, -9);
}

// Band b covers pixel rows [h-(b+1)*lh, h-b*lh). Example: "MMMM\nMMMM\n" leaves row 2 uncreated at
// the bottom, so band 0 is empty, band 1 shows row 1 and band 2 shows row 0.
TEST_F(OutputTextPaintTest, RowsAreDrawnUpwardsFromTheBottom) {
    Resize(400, 6 * lh);
    int h = 6 * lh;
    const struct {
        const char* name;
        const char* appended;
        int bottom_row;
        std::vector<bool> bands;  // ink in the bands from the bottom up
    } cases[] = {
        {"two rows following", "MMMM\nMMMM", 1, {true, true, false, false, false, false}},
        {"after a newline the bottom band is empty",
         "MMMM\nMMMM\n",
         2,
         {false, true, true, false, false, false}},
        {"bottom row 0 only", "MMMM\nMMMM\nMMMM", 0, {true, false, false, false, false, false}},
        {"blank line in between", "MMMM\n\nMMMM", 2, {true, false, true, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text->Clear();
        text->AppendText(c.appended);
        // ScrollTo picks the row drawn in the bottom band, and older rows stack upwards from it.
        // With bottom row 0 only one band has ink.
        text->ScrollTo(c.bottom_row);
        wxImage image = Paint();
        for (size_t band = 0; band < c.bands.size(); ++band) {
            int bottom = h - static_cast<int>(band) * lh;
            EXPECT_EQ(HasInk(image, bottom - lh, bottom), c.bands[band]) << "band " << band;
        }
        EXPECT_EQ(CountColour(image, 255, 0, 255), 0);  // every pixel was painted
    }
}

TEST_F(OutputTextPaintTest, PaintWalksOnlyTheVisibleRows) {
    for (int i = 0; i < 200; ++i) {
        text->AppendText("row\n");
    }
    const struct {
        const char* name;
        int height;
        int bottom_row;
        int walked;
    } cases[] = {
        {"exactly five rows high", 5 * lh, 200, 5},
        {"a partly shown row on top", 5 * lh + 3, 200, 6},
        {"stops after row 0", 5 * lh, 2, 3},
        {"lower than one row", 2, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text->SetSize(300, c.height);
        text->ScrollTo(c.bottom_row);
        Paint();
        EXPECT_EQ(text->rows_painted, c.walked);
    }
}

TEST_F(OutputTextPaintTest, TextIsDrawnInItsForegroundWithoutItsBackground) {
    // Background colours of pieces (blue, and the dark grey of reverse video) are never shown.
    text->SetColours(wxColour(255, 0, 0), wxColour(0, 0, 255));
    text->AppendText("MMMM ");
    text->SetColours(wxColour(0, 255, 0), wxColour("#404040"));
    text->AppendText("  MMMM  ");
    wxImage image = Paint();
    // Neither piece background ever appears. The selection grey is also #404040, and nothing is
    // selected here.
    EXPECT_EQ(CountColour(image, 0, 0, 255), 0);
    EXPECT_EQ(CountColour(image, 0x40, 0x40, 0x40), 0);
    EXPECT_GT(CountColour(image, 255, 0, 0), 0);
    EXPECT_GT(CountColour(image, 0, 255, 0), 0);
}

// Columns 2..5 are selected inclusively, so the grey should lie between x = 1+2*cw and x = 1+6*cw.
// The test assumes text starts one pixel from the left edge.
TEST_F(OutputTextPaintTest, SelectedTextHasTheSelectionColourBehindItsOwnForeground) {
    text->SetColours(wxColour(255, 0, 0), wxColour(0, 0, 255));
    text->AppendText("MMMMMMMM");
    Select(0, 2, 0, 5);
    wxImage image = Paint();
    int top = image.GetHeight() - lh;
    int grey_inside = 0, red_inside = 0, grey_outside = 0;
    for (int y = top; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            bool grey = IsColour(image, x, y, 0x40, 0x40, 0x40);
            // One pixel of slack on each side of both edges keeps antialiased boundary pixels in
            // neither region.
            bool inside = x >= 1 + 2 * cw + 1 && x < 1 + 6 * cw - 1;
            bool outside = x < 1 + 2 * cw - 1 || x > 1 + 6 * cw + 1;
            grey_inside += grey && inside;
            red_inside += inside && IsColour(image, x, y, 255, 0, 0);
            grey_outside += grey && outside;
        }
    }
    EXPECT_GT(grey_inside, 0);
    EXPECT_GT(red_inside, 0);
    EXPECT_EQ(grey_outside, 0);
    // Only the bottom band holds text, so every pixel row above it must be black.
    EXPECT_FALSE(HasInk(image, 0, top));
}

// Which character cells of each row show the selection colour, for rows of spaces (no ink, so a
// cell is either selection grey or black). Row 3 is built from pieces of 2, 4 and 2 characters.
struct SelectionCase {
    const char* name;
    int start_row, start_col, end_row, end_col;
    std::vector<std::string> cells;  // rows 0..3, 'X' where selected
};

TEST_F(OutputTextPaintTest, DrawsTheSelectedCellsOfEachRow) {
    Resize(400, 6 * lh);
    // Three full rows of eight spaces, each closed by a newline, followed by row 3 built from
    // three appends.
    text->AppendText("        \n        \n        \n");
    text->AppendText("  ");
    text->AppendText("    ");
    text->AppendText("  ");
    const SelectionCase cases[] = {
        {"none shown", -1, 0, -1, 0, {"........", "........", "........", "........"}},
        {"inside one row", 1, 2, 1, 4, {"........", "..XXX...", "........", "........"}},
        {"one character", 0, 3, 0, 3, {"...X....", "........", "........", "........"}},
        {"three rows", 0, 5, 2, 1, {".....XXX", "XXXXXXXX", "XX......", "........"}},
        {"end column past the row", 1, 6, 2, 8, {"........", "......XX", "XXXXXXXX", "........"}},
        {"across pieces", 3, 1, 3, 6, {"........", "........", "........", ".XXXXXX."}},
        {"starts at a piece boundary",
         3,
         2,
         3,
         5,
         {"........", "........", "........", "..XXXX.."}},
        {"inside one piece", 3, 3, 3, 4, {"........", "........", "........", "...XX..."}},
        {"ends at a piece end", 3, 1, 3, 1, {"........", "........", "........", ".X......"}},
        {"first row cut inside a piece",
         3,
         3,
         4,
         0,
         {"........", "........", "........", "...XXXXX"}},
        {"last row cut inside a piece",
         2,
         7,
         3,
         2,
         {"........", "........", ".......X", "XXX....."}},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's selection. Without this, the "none shown" case would still
        // show the last one.
        text->ResetSelection();
        if (c.start_row >= 0) {
            Select(c.start_row, c.start_col, c.end_row, c.end_col);
        }
        wxImage image = Paint();
        int h = image.GetHeight();
        for (int r = 0; r < 4; ++r) {
            std::string seen;
            // Samples the vertical middle of row r's band. Example: with bottom_row 3, row 3 gives
            // y = h - lh + lh/2, and row 0 lies three bands higher.
            int y = h - (text->bottom_row - r + 1) * lh + lh / 2;
            for (int col = 0; col < 8; ++col) {
                // The middle of column col, measured from the one-pixel left margin.
                int x = 1 + col * cw + cw / 2;
                seen += IsColour(image, x, y, 0x40, 0x40, 0x40) ? 'X' : '.';
            }
            EXPECT_EQ(seen, c.cells[static_cast<size_t>(r)]) << "row " << r;
        }
    }
}

// A real paint event needs a shown frame. rows_painted is set to -1 first so that WaitFor can see
// when a paint has happened.
TEST_F(OutputTextPaintTest, RelayoutAndRedrawRepaintsAShownWindowAtOnce) {
    text->AppendText("MMMM\nMMMM");
    frame->Show();
    text->rows_painted = -1;
    ASSERT_TRUE(WaitFor("the first paint", [&] { return text->rows_painted >= 0; }));
    text->selection_active = 1;
    // A height of 4*lh gives four row bands, which matches the four rows expected to be painted.
    text->SetSize(3 * cw, 4 * lh);
    text->rows_painted = -1;
    text->RelayoutAndRedraw();         // a toolkit assertion in the paint handler fails the test
    EXPECT_EQ(text->rows_painted, 4);  // painted before returning, not at the next idle time
    // Relayout drops the selection, as it does in the rows tests.
    EXPECT_EQ(text->selection_active, 0);
    EXPECT_EQ(text->current_row, 3);  // each four-letter line wraps once at three characters
    frame->Hide();
}

struct PointCase {
    const char* name;
    int x, y;  // y counted from the window's bottom edge when from_bottom
    bool from_bottom;
    int row, col;
};

// At 40 characters wide nothing wraps, so the three lines are rows 0..2 and row 2 sits in the
// bottom band.
TEST_F(OutputTextPaintTest, MapsWindowPointsToRowsAndColumns) {
    Resize(40 * cw, 5 * lh);
    text->AppendText("abcdef\ngh\nijklmnop");
    ASSERT_EQ(text->bottom_row, 2);
    int h = 5 * lh;
    // y counts up from the bottom edge, so row 2's band is y in [1, lh]. Points above the text
    // clamp to row 0, points below to row 2, and x < 0 to column 0. x = 2*cw is the last pixel of
    // character 1, and 2*cw+1 is the first of character 2. Past a row's end, the column is the row
    // length: 2 for "gh", 8 for "ijklmnop".
    const PointCase cases[] = {
        {"bottom band top edge", 0, lh, true, 2, 0},
        {"bottom pixel", 0, 1, true, 2, 0},
        {"one pixel above the bottom band", 0, lh + 1, true, 1, 0},
        {"two bands up", 0, 2 * lh + 1, true, 0, 0},
        {"far above the window", 0, 100 * lh, true, 0, 0},
        {"below the window", 0, -3 * lh, true, 2, 0},
        {"left of the window", -50, 1, true, 2, 0},
        {"inside the third character", 2 * cw + cw / 2, 1, true, 2, 2},
        {"on the end of the second character", 2 * cw, 1, true, 2, 1},
        {"just past it", 2 * cw + 1, 1, true, 2, 2},
        {"beyond the end of a short row", 30 * cw, lh + 1, true, 1, 2},
        {"beyond the end of the text", 30 * cw, 1, true, 2, 8},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        int row = -1, col = -1;
        EXPECT_TRUE(text->PointToRowColumn(c.x, h - c.y, &row, &col));
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(col, c.col);
    }
    // Scrolled back, the bands move with the bottom row.
    text->ScrollTo(1);
    int row = -1, col = -1;
    text->PointToRowColumn(cw + 1, h - 1, &row, &col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    text->PointToRowColumn(0, h - lh - 1, &row, &col);
    EXPECT_EQ(row, 0);
}

// "abc\n" leaves current row 1 uncreated. A point in its band still succeeds and maps to row 1,
// column 0.
TEST_F(OutputTextPaintTest, MissingCurrentRowMapsToItsStart) {
    Resize(40 * cw, 5 * lh);
    text->AppendText("abc\n");
    int row = -1, col = -1;
    EXPECT_TRUE(text->PointToRowColumn(20 * cw, 5 * lh - 1, &row, &col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
    // A row holding only an empty piece.
    text->AppendText("\n");
    EXPECT_TRUE(text->PointToRowColumn(20 * cw, 5 * lh - lh - 1, &row, &col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
}

struct CopyCase {
    const char* name;
    int width_chars;
    std::vector<const char*> appends;
    int start_row, start_col, end_row, end_col;
    const char* copied;  // null: the clipboard keeps what it held
};

// A row closed by a newline ends in "\r\n" when copied, while wrapped rows join with nothing.
// Example: at width 8 a row holds 7 characters, giving rows "Hello$", "abcdefg" and "hijk".
// Selecting (0,2)-(2,1) copies "llo\r\n" + "abcdefg" + "hi". A selection touching an uncreated
// row, or rows past the text, copies nothing. Latin-1 bytes are copied as they are.
TEST_F(OutputTextPaintTest, CopiesTheSelectionWithLineEndsOnlyWhereTheTextHadThem) {
    const CopyCase cases[] = {
        {"first row ends a line, second was wrapped",
         8,
         {"Hello\n", "abcdefghijk"},
         0,
         2,
         2,
         1,
         "llo\r\nabcdefghi"},
        {"inside one row", 40, {"Hello\nworld"}, 1, 1, 1, 3, "orl"},
        {"one character", 40, {"Hello"}, 0, 4, 0, 4, "o"},
        {"end column past the row end", 40, {"Hello\nworld"}, 0, 0, 0, 5, "Hello"},
        {"end column at row end over rows", 40, {"ab\ncd\nef"}, 0, 1, 2, 2, "b\r\ncd\r\nef"},
        {"start column past the row end", 40, {"ab\ncd"}, 0, 5, 1, 0, "\r\nc"},
        {"across pieces", 40, {"ab", "cd", "ef\n"}, 0, 1, 0, 4, "bcde"},
        {"empty line between", 40, {"ab\n\ncd"}, 0, 0, 2, 0, "ab\r\n\r\nc"},
        {"latin-1 bytes", 40, {"caf\xe9 ol\xe9"}, 0, 0, 0, 7, "caf\xe9 ol\xe9"},
        {"ends in the missing current row", 40, {"Hello\nworld\n"}, 0, 1, 2, 0, nullptr},
        {"starts in the missing current row", 40, {"Hello\n"}, 1, 0, 1, 3, nullptr},
        {"rows past the text", 40, {"Hello"}, 3, 0, 5, 1, nullptr},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        text->Clear();
        Resize(c.width_chars * cw, 5 * lh);
        for (const char* a : c.appends) {
            text->AppendText(a);
        }
        // The clipboard is filled first, so a case that copies nothing shows the old contents
        // unchanged.
        text->CopyToClipboard("sentinel");
        Select(c.start_row, c.start_col, c.end_row, c.end_col);
        text->CopySelection();
        EXPECT_EQ(ReadClipboard(), c.copied ? c.copied : "sentinel");
    }
}

}  // namespace
