// Rows and pieces kept in block storage: a word broken over many rows moves its piece down row by
// row, leaving copies behind; rebuilds reuse the storage and clears give it back.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "output/output_text.h"

namespace {

class RowStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "rows");
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(1400, 1000));
        text = new OutputText();
        ASSERT_TRUE(text->Create(panel, wxID_ANY, wxPoint(0, 0), wxSize(1200, 400), 0, "panel"));
        cw = text->char_widths[static_cast<unsigned char>('a')];
        ASSERT_GT(cw, 0);
        for (int c = 0x20; c < 0x7F; ++c) {
            ASSERT_EQ(text->char_widths[c], cw) << "needs a fixed-pitch font";
        }
    }
    void TearDown() override { delete frame; }

    // Room for `chars` characters and half of one more.
    void SetWidthInChars(int chars) {
        text->SetSize(chars * cw + cw / 2, text->GetSize().GetHeight());
        text->Relayout();
    }
    std::vector<std::string> AllRows() {
        std::vector<std::string> out;
        for (int r = 0; r <= text->current_row; ++r) {
            const TextRow* row = text->RowAt(r);
            std::string s = row ? "" : "<missing>";
            for (const TextSegment* p = row ? row->head : nullptr; p; p = p->next) {
                // Readers may take a piece as a terminated string.
                EXPECT_EQ(std::string(p->text).size(), static_cast<size_t>(p->length));
                s += (p == row->head ? "" : "|") + std::string(p->text);
            }
            out.push_back(s + (row && row->ends_line ? "$" : ""));
        }
        return out;
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    OutputText* text = nullptr;
    int cw = 0;
};

TEST_F(RowStorageTest, RebuildsAtEachWidthGiveTheRowsOfThatWidth) {
    SetWidthInChars(40);
    text->SetColours(*wxRED, *wxBLACK);
    text->AppendText("abcdefghijklmnopqrstuvwxyz");
    text->SetColours(*wxGREEN, *wxBLACK);
    text->AppendText("0123 45\nnext");
    struct Case {
        const char* name;
        int chars;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"wide", 40, {"abcdefghijklmnopqrstuvwxyz|0123 45$", "next"}},
        {"word over many rows",
         5,
         {"abcde", "fghij", "klmno", "pqrst", "uvwxy", "z|0123", " 45$", "next"}},
        // The red piece's empty rest starts the next row, in red.
        {"one character", 1, {"a",  "b", "c", "d", "e", "f", "g",  "h", "i", "j", "k", "l", "m",
                              "n",  "o", "p", "q", "r", "s", "t",  "u", "v", "w", "x", "y", "z",
                              "|0", "1", "2", "3", " ", "4", "5$", "n", "e", "x", "t"}},
        {"wide again", 40, {"abcdefghijklmnopqrstuvwxyz|0123 45$", "next"}},
        {"narrow again",
         5,
         {"abcde", "fghij", "klmno", "pqrst", "uvwxy", "z|0123", " 45$", "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWidthInChars(c.chars);
        EXPECT_EQ(AllRows(), c.rows);
    }
    // The colours stay with the characters across the breaks.
    EXPECT_EQ(text->RowAt(5)->head->Foreground(), *wxRED);
    EXPECT_EQ(text->RowAt(5)->head->next->Foreground(), *wxGREEN);
}

TEST_F(RowStorageTest, LinkOnAWrappedRowIsReadFromThatRowOnly) {
    SetWidthInChars(12);
    text->AppendText("www.example.org/path\n");
    ASSERT_EQ(AllRows(), (std::vector<std::string>{"www.example.", "org/path$", "<missing>"}));
    EXPECT_EQ(text->TryOpenUrlAt(0, 1), 1);
    EXPECT_EQ(text->sel_start_col, 0);
    EXPECT_EQ(text->sel_end_col, 10);  // "www.example", its full stop dropped
}

TEST_F(RowStorageTest, ClearThenNewTextAndRebuild) {
    SetWidthInChars(5);
    for (int i = 0; i < 3000; ++i) {
        text->AppendText("hello world\n");
    }
    EXPECT_EQ(text->current_row, 9000);  // "hello", " ", "world" for each line
    text->Clear();
    EXPECT_EQ(text->RowAt(0), nullptr);
    text->AppendText("after clear\n");
    SetWidthInChars(40);
    EXPECT_EQ(AllRows(), (std::vector<std::string>{"after clear$", "<missing>"}));
}

}  // namespace
