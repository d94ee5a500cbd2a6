// Output text mouse handling: selecting by press and drag, link clicks, and what reaches the
// clipboard; with the real main window, queued links and scrolling while dragging.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "output/output_text.h"
#include "output/output_view.h"
#include "output/pending_url.h"
#include "tests/support/gui_test_support.h"
#include "ui/main_frame.h"

namespace {

// Bit mask of the buttons held during an event.
enum Buttons { kNone = 0, kLeft = 1, kRight = 2, kBoth = 3 };

// Builds a mouse event at a window point with the given buttons held. ProcessWindowEvent runs it
// through the window's own handlers, as a real event would be.
void SendMouse(OutputText* text, wxEventType type, int x, int y, int buttons) {
    wxMouseEvent event(type);
    event.SetEventObject(text);
    event.SetId(text->GetId());
    event.SetPosition(wxPoint(x, y));
    event.SetLeftDown((buttons & kLeft) != 0);
    event.SetRightDown((buttons & kRight) != 0);
    text->ProcessWindowEvent(event);
}

// The window point in the middle of the character at (row, col).
wxPoint PointOf(const OutputText* text, int row, int col) {
    // The width of 'a' is used as the width of every column.
    int cw = text->char_widths[static_cast<unsigned char>('a')];
    int lh = text->line_height;
    int h = text->GetSize().GetHeight();
    // Rows are counted up from the bottom: bottom_row occupies the last line_height band of the
    // window. Example: with h = 200, lh = 20, bottom_row = 1 and cw = 8, (0, 3) maps to x = 28 and
    // y = 200 - 40 + 10 = 170.
    return wxPoint(col * cw + cw / 2, h - (text->bottom_row - row + 1) * lh + lh / 2);
}

struct Step {
    wxEventType type;
    int row, col;
    int buttons;
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    int active;
    int start_row, start_col, end_row, end_col;
    // Expected clipboard text after the steps.
    const char* clipboard;  // null: still the sentinel
};

class OutputTextMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With no main window, a link press only selects and copies, and a drag outside the window
        // does not scroll.
        DestroyTestFrame();  // no main window: link and scroll calls are skipped
        frame = new wxFrame(nullptr, wxID_ANY, "mouse");
        panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(1400, 1000));
        text = new OutputText();
        ASSERT_TRUE(text->Create(panel, wxID_ANY, wxPoint(0, 0), wxSize(600, 200), 0, "panel"));
        // PointOf needs a positive line height to place points on rows.
        ASSERT_GT(text->line_height, 0);
    }
    void TearDown() override { delete frame; }

    void Show(const std::vector<const char*>& appends) {
        text->Clear();
        for (const char* a : appends) {
            text->AppendText(a);
        }
        // The sentinel is placed after the text, so any copy made by the steps replaces it and
        // shows up.
        text->CopyToClipboard("sentinel");
    }
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            wxPoint p = PointOf(text, s.row, s.col);
            SendMouse(text, s.type, p.x, p.y, s.buttons);
        }
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    OutputText* text = nullptr;
};

// The selection runs from the earlier to the later of the anchor and the drag point, with both
// columns inclusive. The copy joins rows with \r\n. Example: press (0, 1), drag to (1, 3) copies
// "ello world" + "\r\n" + "seco". A new press hides the selection but keeps its coordinates and
// the clipboard. Dragging past the end of "second line" sets the end column to 11, the row length,
// while the copy stops at the row's last character.
TEST_F(OutputTextMouseTest, PressAndDragSelectAndCopy) {
    // Row 0 "Hello world", row 1 "second line".
    const SequenceCase cases[] = {
        {"press alone selects and copies nothing",
         {{wxEVT_LEFT_DOWN, 0, 1, kLeft}},
         0,
         0,
         0,
         0,
         0,
         nullptr},
        {"drag forward",
         {{wxEVT_LEFT_DOWN, 0, 1, kLeft}, {wxEVT_MOTION, 1, 3, kLeft}},
         1,
         0,
         1,
         1,
         3,
         "ello world\r\nseco"},
        {"drag backwards",
         {{wxEVT_LEFT_DOWN, 1, 2, kLeft}, {wxEVT_MOTION, 0, 6, kLeft}},
         1,
         0,
         6,
         1,
         2,
         "world\r\nsec"},
        {"drag onto the anchor selects one character",
         {{wxEVT_LEFT_DOWN, 0, 4, kLeft}, {wxEVT_MOTION, 0, 4, kLeft}},
         1,
         0,
         4,
         0,
         4,
         "o"},
        {"release keeps the selection",
         {{wxEVT_LEFT_DOWN, 0, 1, kLeft},
          {wxEVT_MOTION, 0, 4, kLeft},
          {wxEVT_LEFT_UP, 1, 5, kNone}},
         1,
         0,
         1,
         0,
         4,
         "ello"},
        {"motion without a button is ignored",
         {{wxEVT_LEFT_DOWN, 0, 1, kLeft}, {wxEVT_MOTION, 0, 4, kNone}},
         0,
         0,
         0,
         0,
         0,
         nullptr},
        {"right button alone is ignored",
         {{wxEVT_RIGHT_DOWN, 1, 3, kRight}, {wxEVT_MOTION, 1, 5, kRight}},
         0,
         0,
         0,
         0,
         0,
         nullptr},
        {"left press with the right button held",
         {{wxEVT_LEFT_DOWN, 0, 2, kBoth}, {wxEVT_MOTION, 0, 5, kBoth}},
         1,
         0,
         2,
         0,
         5,
         "llo "},
        {"left release with the right button held changes nothing",
         {{wxEVT_LEFT_DOWN, 0, 2, kLeft},
          {wxEVT_MOTION, 0, 5, kLeft},
          {wxEVT_LEFT_UP, 1, 8, kRight}},
         1,
         0,
         2,
         0,
         5,
         "llo "},
        {"a new press hides the selection",
         {{wxEVT_LEFT_DOWN, 0, 1, kLeft},
          {wxEVT_MOTION, 0, 4, kLeft},
          {wxEVT_LEFT_DOWN, 1, 0, kLeft}},
         0,
         0,
         1,
         0,
         4,
         "ello"},
        {"dragging past the row end takes the whole row",
         {{wxEVT_LEFT_DOWN, 1, 7, kLeft}, {wxEVT_MOTION, 1, 40, kLeft}},
         1,
         1,
         7,
         1,
         11,
         "line"},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets the same two rows and a fresh sentinel.
        Show({"Hello world\n", "second line"});
        Run(c.steps);
        EXPECT_EQ(text->selection_active, c.active);
        EXPECT_EQ(text->sel_start_row, c.start_row);
        EXPECT_EQ(text->sel_start_col, c.start_col);
        EXPECT_EQ(text->sel_end_row, c.end_row);
        EXPECT_EQ(text->sel_end_col, c.end_col);
        EXPECT_EQ(ReadClipboard(), c.clipboard ? c.clipboard : "sentinel");
    }
}

// The press fixes the anchor and the drag point together; motion moves only the drag point.
TEST_F(OutputTextMouseTest, PressSetsAnchorAndDragPoint) {
    Show({"Hello world"});
    Run({{wxEVT_LEFT_DOWN, 0, 3, kLeft}});
    EXPECT_EQ(text->anchor_row, 0);
    EXPECT_EQ(text->anchor_col, 3);
    EXPECT_EQ(text->drag_col, 3);
    Run({{wxEVT_MOTION, 0, 7, kLeft}});
    EXPECT_EQ(text->anchor_col, 3);
    EXPECT_EQ(text->drag_col, 7);
}

// Any other mouse event while the left button is held copies the current selection again without
// moving it.
TEST_F(OutputTextMouseTest, OtherEventsWithTheLeftButtonHeldCopyTheSelectionAgain) {
    const wxEventType others[] = {wxEVT_MOUSEWHEEL,   wxEVT_LEFT_DCLICK, wxEVT_ENTER_WINDOW,
                                  wxEVT_LEAVE_WINDOW, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_UP};
    for (wxEventType type : others) {
        SCOPED_TRACE(type);
        Show({"Hello world"});
        Run({{wxEVT_LEFT_DOWN, 0, 0, kLeft}, {wxEVT_MOTION, 0, 4, kLeft}});
        // Resets the sentinel, so the expected text can only come from the event that follows.
        text->CopyToClipboard("sentinel");
        Run({{type, 0, 9, kLeft}});
        EXPECT_EQ(ReadClipboard(), "Hello");
        EXPECT_EQ(text->sel_end_col, 4);  // nothing else changes
    }
}

TEST_F(OutputTextMouseTest, NoLineHeightIgnoresTheMouse) {
    Show({"Hello world"});
    // A zero line height makes the handler ignore the mouse: nothing is selected and nothing is
    // copied.
    text->line_height = 0;
    SendMouse(text, wxEVT_LEFT_DOWN, 5, 5, kLeft);
    SendMouse(text, wxEVT_MOTION, 40, 5, kLeft);
    EXPECT_EQ(text->selection_active, 0);
    EXPECT_EQ(ReadClipboard(), "sentinel");
}

TEST_F(OutputTextMouseTest, DragOutsideTheWindowWithoutMainWindowStillSelects) {
    Show({"Hello\n", "world"});
    Run({{wxEVT_LEFT_DOWN, 1, 2, kLeft}});
    // A point far above the window is taken as the top row, so the selection reaches row 0 without
    // any scrolling.
    SendMouse(text, wxEVT_MOTION, 3, -500, kLeft);
    EXPECT_EQ(text->selection_active, 1);
    EXPECT_EQ(text->sel_start_row, 0);
    EXPECT_EQ(ReadClipboard(), "Hello\r\nwor");
}

struct LinkCase {
    const char* name;
    std::vector<const char*> appends;
    int click_col;
    // Expected link text, located in the joined appends to derive the expected columns.
    const char* word;  // null: not a link
};

// Expected links: a www prefix, or a host with a known lowercase ending, optionally with a path,
// or a scheme with host and port. Surrounding dots and quotes are not part of the link, and a link
// may span two appended pieces. An e-mail address, a host without a dot, capitals, a five-letter
// ending, a port after a bare host or a bracket after a bare host is not a link. A press on
// punctuation, a blank or past the row end is not a link either.
TEST_F(OutputTextMouseTest, PressOnALinkSelectsAndCopiesTheWord) {
    const LinkCase cases[] = {
        {"www prefix without a known ending", {"go www.foo now"}, 5, "www.foo"},
        {"host name", {"see example.com now"}, 4, "example.com"},
        {"host name and path", {"at example.com/a/b?c=1 ok"}, 10, "example.com/a/b?c=1"},
        {"full stop dropped", {"visit example.org."}, 8, "example.org"},
        {"click on the full stop", {"visit example.org."}, 17, "example.org"},
        {"dots at both ends", {"...www.example.com..."}, 6, "www.example.com"},
        {"bracket kept after www", {"(see www.example.com)"}, 6, "www.example.com)"},
        {"quotes are not part of the word", {"\"example.com\""}, 3, "example.com"},
        {"link over two pieces", {"x www.exa", "mple.com y"}, 3, "www.example.com"},
        {"scheme and port", {"http://example.com:8080/x"}, 0, "http://example.com:8080/x"},
        {"e-mail address", {"mail me@example.com"}, 8, nullptr},
        {"no dot", {"http://localhost"}, 3, nullptr},
        {"port after the host", {"example.com:8080"}, 2, nullptr},
        {"capitals", {"EXAMPLE.COM"}, 2, nullptr},
        {"five letters", {"example.photo"}, 2, nullptr},
        {"bracket after a bare host", {"(see example.com)"}, 7, nullptr},
        {"click on a comma", {"example.com, next"}, 11, nullptr},
        {"click on a space", {"see example.com"}, 3, nullptr},
        {"click on a quote", {"\"example.com\""}, 0, nullptr},
        {"a lone dot", {"a . b"}, 2, nullptr},
        {"past the end of the row", {"example.com"}, 30, nullptr},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.appends);
        // A selection from before, which a press that is not on a link hides.
        text->selection_active = 1;
        Run({{wxEVT_LEFT_DOWN, 0, c.click_col, kLeft}});
        if (!c.word) {
            EXPECT_EQ(text->selection_active, 0);
            EXPECT_EQ(ReadClipboard(), "sentinel");
            continue;
        }
        std::string joined;
        for (const char* a : c.appends) {
            joined += a;
        }
        // The expected columns come from the word's place in the joined text and are inclusive.
        // Example: in "see example.com now" the link covers columns 4 to 14.
        int start = static_cast<int>(joined.find(c.word));
        int end = start + static_cast<int>(std::string(c.word).size()) - 1;
        EXPECT_EQ(text->selection_active, 1);
        EXPECT_EQ(text->sel_start_col, start);
        EXPECT_EQ(text->sel_end_col, end);
        EXPECT_EQ(text->anchor_col, start);
        EXPECT_EQ(text->drag_col, end);
        EXPECT_EQ(ReadClipboard(), c.word);
    }
}

TEST_F(OutputTextMouseTest, TryOpenUrlAtRejectsRowsAndColumnsOutside) {
    Show({"example.com\n"});
    // A press inside the link on row 0 is accepted.
    EXPECT_EQ(text->TryOpenUrlAt(0, 2), 1);
    // After the trailing newline, row 1 is the current row, which holds no text yet.
    EXPECT_EQ(text->TryOpenUrlAt(1, 0), 0);  // the not yet created current row
    EXPECT_EQ(text->TryOpenUrlAt(-1, 0), 0);
    EXPECT_EQ(text->TryOpenUrlAt(5000, 0), 0);
    EXPECT_EQ(text->TryOpenUrlAt(0, -1), 0);
    // Column 11 is one past the last character of "example.com".
    EXPECT_EQ(text->TryOpenUrlAt(0, 11), 0);
}

// With the real main window: links are queued for the timer and drags scroll the view.
class OutputTextInFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Uses the real main window, whose output view queues links and scrolls while dragging.
        ASSERT_NE(CreateTestFrame(), nullptr);
        view = main_frame->output_view;
        ASSERT_NE(view, nullptr);
        text = &view->output_text;
        ASSERT_GT(text->line_height, 0);
        // More than four rows must fit, so points inside the window are clearly apart from points
        // above and below it.
        ASSERT_GT(text->GetSize().GetHeight(), 4 * text->line_height);
        // Clears the shared pending link, so one left by an earlier test cannot satisfy the
        // checks.
        pending_url = PendingUrl();
    }
    void TearDown() override { DestroyTestFrame(); }

    OutputView* view = nullptr;
    OutputText* text = nullptr;
};

// Each link press replaces the queued link text, and the flag stays 1, so only the last link
// clicked is kept.
TEST_F(OutputTextInFrameTest, LinkPressQueuesTheLastLinkClicked) {
    text->AppendText("first example.com and www.second.org here\n");
    wxPoint first = PointOf(text, 0, 8);
    SendMouse(text, wxEVT_LEFT_DOWN, first.x, first.y, kLeft);
    EXPECT_EQ(pending_url.flag, 1);
    EXPECT_STREQ(pending_url.text, "example.com");
    wxPoint second = PointOf(text, 0, 25);
    SendMouse(text, wxEVT_LEFT_DOWN, second.x, second.y, kLeft);
    EXPECT_EQ(pending_url.flag, 1);
    EXPECT_STREQ(pending_url.text, "www.second.org");
    EXPECT_EQ(ReadClipboard(), "www.second.org");
}

TEST_F(OutputTextInFrameTest, DraggingLeavesFollowModeAndScrollsOutsideTheWindow) {
    // 300 lines leave room to scroll both up and down.
    for (int i = 0; i < 300; ++i) {
        text->AppendText(("line " + std::to_string(i) + "\n").c_str());
    }
    view->FollowEnd();
    ASSERT_EQ(view->follow, 1);
    int h = text->GetSize().GetHeight();
    int start_bottom = text->bottom_row;

    // Inside the window: follow mode ends and the text stays put.
    wxPoint p = PointOf(text, start_bottom - 2, 1);
    // A drag inside the window turns follow mode off and sets scroll_lock, but does not move the
    // view.
    SendMouse(text, wxEVT_LEFT_DOWN, p.x, p.y, kLeft);
    SendMouse(text, wxEVT_MOTION, p.x + 20, p.y, kLeft);
    EXPECT_EQ(view->follow, 0);
    EXPECT_EQ(text->scroll_lock, 1);
    EXPECT_EQ(text->bottom_row, start_bottom);

    // Above the window: scrolled up.
    SendMouse(text, wxEVT_MOTION, 5, -h / 4, kLeft);
    int after_up = text->bottom_row;
    EXPECT_LT(after_up, start_bottom);
    EXPECT_EQ(text->selection_active, 1);

    // Below the window: scrolled down again.
    SendMouse(text, wxEVT_MOTION, 5, h + h / 4, kLeft);
    EXPECT_GT(text->bottom_row, after_up);
    EXPECT_EQ(view->follow, 0);
}

}  // namespace
