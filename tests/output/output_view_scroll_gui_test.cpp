// Follow and scroll-back in the output view: line and page steps, the scroll-bar mapping, the
// frame colour that shows the mode, and the placement of the text area and scroll bar.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/image.h>
#include "core/settings.h"
#include "output/output_view.h"

namespace {

// Wide enough that each short "row i" line stays on one row, which is what lets Fill check that
// the current row equals the number of lines added.
constexpr int kTextWidth = 800;

// Each test gets a new frame and view. Tests that loop over cases call TearDown and then SetUp
// themselves, so every case also starts from an untouched view in follow mode.
class OutputViewScroll : public testing::Test {
protected:
    void SetUp() override {
        // The view is built after the shared output font exists. The font is made once and is not
        // freed here, so later tests and fixtures reuse it.
        if (!output_font) {
            output_font = new wxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                     wxFONTWEIGHT_NORMAL);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "scroll");
        view = new OutputView(frame, wxID_ANY);
        // Fill sizes the text area in multiples of this height, so a zero height would give an
        // area with no visible rows.
        ASSERT_GT(view->output_text.line_height, 0);
    }
    // Deleting the frame also destroys its child windows, the view among them.
    void TearDown() override { delete frame; }

    // A text area exactly `visible` rows high whose current row is `current_row`.
    void Fill(int visible, int current_row) {
        // The height is an exact multiple of the row height, so no partial row is counted. For
        // example, 30 rows at 15 pixels gives 450 pixels and GetVisibleRows returns 30.
        view->output_text.SetSize(kTextWidth, visible * view->output_text.line_height);
        ASSERT_EQ(view->output_text.GetVisibleRows(), visible);
        // Each added line ends in a newline, so after 99 lines the current row is the empty row
        // 99. In follow mode the bottom row sits on it too.
        for (int i = 0; i < current_row; ++i) {
            view->AddText(("row " + std::to_string(i) + "\n").c_str());
        }
        view->RefreshText();
        ASSERT_EQ(view->output_text.current_row, current_row);
        ASSERT_EQ(view->output_text.bottom_row, current_row);
    }

    // The event carries the thumb position as last set, so the handler sees a drag or click ending
    // there. Sending it through the scroll bar's own handler runs the same path as user input.
    void SendScrollEvent(wxEventType type) {
        wxScrollEvent event(type, view->scroll_bar.GetId(), view->scroll_bar.GetThumbPosition(),
                            wxVERTICAL);
        event.SetEventObject(&view->scroll_bar);
        view->scroll_bar.GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame = nullptr;
    OutputView* view = nullptr;
};

// Only Up and Down read the count in Step; the other operations ignore it.
enum class Op { Stop, Follow, Up, Down, PgUp, PgDown };

struct Step {
    Op op;
    int n;
};

// The expected state after all steps: the view's stored position, the text area's bottom row, and
// the follow flag (1 while following).
struct ScrollCase {
    const char* name;
    int visible;
    int current_row;
    std::vector<Step> steps;  // as the frame's forwarders call them
    int position;
    int bottom_row;
    int follow;
};

const std::vector<ScrollCase>& ScrollCases() {
    // With 30 visible rows a page step is 15, half the area, and a line step is capped at that
    // half page. Up 5 from 99 gives 94, and a page up then gives 79. Repeated page ups stop at 29,
    // the bottom of the first page. With 31 rows the half page rounds down to 15 (99 to 84). With
    // 1 row the half page is 0, yet every step still moves one row. With only 10 rows the position
    // floors at 29 while the bottom row stays at 10.
    static const std::vector<ScrollCase> cases = {
        {"up_5", 30, 99, {{Op::Stop, 0}, {Op::Up, 5}}, 94, 94, 0},
        {"up_then_page_up", 30, 99, {{Op::Stop, 0}, {Op::Up, 5}, {Op::Stop, 0}, {Op::PgUp, 0}},
         79, 79, 0},
        {"page_ups_stop_at_first_page",
         30, 99,
         {{Op::Stop, 0}, {Op::PgUp, 0}, {Op::PgUp, 0}, {Op::PgUp, 0}, {Op::PgUp, 0},
          {Op::PgUp, 0}, {Op::PgUp, 0}, {Op::PgUp, 0}},
         29, 29, 0},
        {"up_100_moves_half_a_page", 30, 99, {{Op::Stop, 0}, {Op::Up, 100}}, 84, 84, 0},
        {"up_0_still_moves_one", 30, 99, {{Op::Stop, 0}, {Op::Up, 0}}, 98, 98, 0},
        {"up_negative_moves_one", 30, 99, {{Op::Stop, 0}, {Op::Up, -7}}, 98, 98, 0},
        {"odd_page_drops_fraction", 31, 99, {{Op::Stop, 0}, {Op::PgUp, 0}}, 84, 84, 0},
        {"one_visible_row_steps_one",
         1, 99,
         {{Op::Stop, 0}, {Op::Up, 100}, {Op::PgUp, 0}, {Op::Down, 100}},
         98, 98, 0},
        {"lines_down_stop_at_current_row",
         30, 99,
         {{Op::Stop, 0}, {Op::Up, 5}, {Op::Down, 100}},
         99, 99, 0},
        {"page_down_past_end_stays_scrolled_back",
         30, 99,
         {{Op::Stop, 0}, {Op::PgUp, 0}, {Op::PgDown, 0}, {Op::PgDown, 0}, {Op::PgDown, 0}},
         99, 99, 0},
        {"fewer_rows_than_a_page", 30, 10, {{Op::Stop, 0}, {Op::Up, 1}}, 29, 10, 0},
        {"follow_end_returns_to_the_end",
         30, 99,
         {{Op::Stop, 0}, {Op::Up, 5}, {Op::Follow, 0}},
         99, 99, 1},
        // Scrolling by lines without leaving follow mode first starts from the stored position.
        {"steps_while_following_start_from_position", 30, 99, {{Op::Up, 5}}, 29, 29, 1},
    };
    return cases;
}

TEST_F(OutputViewScroll, LineAndPageSteps) {
    for (const auto& c : ScrollCases()) {
        SCOPED_TRACE(c.name);
        // Google Test runs SetUp and TearDown only once around the whole test, so each case
        // rebuilds the fixture by hand.
        TearDown();
        SetUp();
        Fill(c.visible, c.current_row);
        for (const Step& step : c.steps) {
            switch (step.op) {
                case Op::Stop: view->StopFollowing(); break;
                case Op::Follow: view->FollowEnd(); break;
                case Op::Up: view->ScrollLinesUp(step.n); break;
                case Op::Down: view->ScrollLinesDown(step.n); break;
                case Op::PgUp: view->PageUp(); break;
                case Op::PgDown: view->PageDown(); break;
            }
        }
        EXPECT_EQ(view->position, c.position);
        EXPECT_EQ(view->output_text.bottom_row, c.bottom_row);
        EXPECT_EQ(view->follow, c.follow);
        // The text area's scroll lock is the inverse of the view's follow flag in every case.
        EXPECT_EQ(view->output_text.scroll_lock, c.follow ? 0 : 1);
    }
}

TEST_F(OutputViewScroll, ScrolledBackViewStaysWhileRowsArrive) {
    Fill(30, 99);
    view->StopFollowing();
    view->ScrollLinesUp(10);
    // While scrolled back, new rows leave the bottom row at 89 (99 minus 10). The scroll bar's
    // range still grows to the new current row, 101.
    view->AddText("more\nand more\n");
    view->RefreshText();
    EXPECT_EQ(view->output_text.bottom_row, 89);
    EXPECT_EQ(view->scroll_bar.GetRange(), 101);
    view->FollowEnd();
    EXPECT_EQ(view->output_text.bottom_row, 101);
    // Once following again, adding text alone moves the bottom row, without a RefreshText call.
    view->AddText("last\n");
    EXPECT_EQ(view->output_text.bottom_row, 102);
}

TEST_F(OutputViewScroll, ScrollBarMapsThumbToBottomRow) {
    Fill(30, 99);
    // The range is the current row, and the thumb and page sizes are the visible row count. A view
    // at the end therefore has its thumb at 99 minus 30, which is 69.
    EXPECT_EQ(view->scroll_bar.GetRange(), 99);
    EXPECT_EQ(view->scroll_bar.GetThumbSize(), 30);
    EXPECT_EQ(view->scroll_bar.GetPageSize(), 30);
    EXPECT_EQ(view->scroll_bar.GetThumbPosition(), 69);

    struct ThumbCase {
        const char* name;
        int thumb;
        int bottom_row;
    };
    // The bottom row is the thumb position plus the visible rows: thumb 20 gives 50. Thumb 0 gives
    // 30, so rows 1 to 30 are shown and row 0 is not.
    const ThumbCase cases[] = {
        {"top_hides_row_0", 0, 30},
        {"middle", 20, 50},
        {"bottom_is_current_row", 69, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->scroll_bar.SetThumbPosition(c.thumb);
        SendScrollEvent(wxEVT_SCROLL_THUMBTRACK);
        EXPECT_EQ(view->position, c.bottom_row);
        EXPECT_EQ(view->output_text.bottom_row, c.bottom_row);
        EXPECT_EQ(view->follow, 0);
    }
}

TEST_F(OutputViewScroll, EveryScrollBarEventLeavesFollowMode) {
    const std::pair<const char*, wxEventType> events[] = {
        {"top", wxEVT_SCROLL_TOP},
        {"bottom", wxEVT_SCROLL_BOTTOM},
        {"line_up", wxEVT_SCROLL_LINEUP},
        {"line_down", wxEVT_SCROLL_LINEDOWN},
        {"page_up", wxEVT_SCROLL_PAGEUP},
        {"page_down", wxEVT_SCROLL_PAGEDOWN},
        {"thumb_track", wxEVT_SCROLL_THUMBTRACK},
        {"thumb_release", wxEVT_SCROLL_THUMBRELEASE},
        {"changed", wxEVT_SCROLL_CHANGED},
    };
    // Each event type starts from a fresh view that is following at row 99, so the only change
    // comes from the event itself.
    for (const auto& [name, type] : events) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        Fill(30, 99);
        // A click that leaves the thumb at the end still leaves follow mode.
        SendScrollEvent(type);
        EXPECT_EQ(view->follow, 0);
        EXPECT_EQ(view->output_text.scroll_lock, 1);
        EXPECT_EQ(view->output_text.bottom_row, 99);
    }
}

// Pixels of the frame as the paint handler draws it.
class OutputViewFrame : public OutputViewScroll {
protected:
    wxImage Render() {
        wxSize size = view->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The DC lives in its own block so it is destroyed, and the drawing finished, before
            // the bitmap is converted.
            wxMemoryDC dc(bitmap);
            view->PaintFrame(dc);
        }
        return bitmap.ConvertToImage();
    }
    static int Pixel(const wxImage& image, int x, int y) {
        // Packs the pixel as 0xRRGGBB, so it compares directly with the case colours.
        return (image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y);
    }
};

TEST_F(OutputViewFrame, FrameColourShowsTheMode) {
    struct FrameCase {
        const char* name;
        bool scrolled_back;
        int inner;
        int outer;
    };
    const FrameCase cases[] = {
        {"following_grey_and_white", false, 0x808080, 0xffffff},
        {"scrolled_back_red", true, 0xff0000, 0xff0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        view->SetSize(0, 0, 200, 120);
        Fill(30, 99);
        if (c.scrolled_back) {
            view->StopFollowing();
        }
        wxImage image = Render();
        // Only the area left of the scroll bar's column gets the two one-pixel rings. Every other
        // pixel, the scroll bar's column included, is expected black as PaintFrame draws it.
        const int w = 200 - view->scroll_bar.GetSize().GetWidth();
        const int h = 120;
        ASSERT_GT(w, 10);
        int wrong = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < 200; ++x) {
                int expected = 0x000000;
                if (x < w) {
                    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                        expected = c.outer;
                    } else if (x == 1 || y == 1 || x == w - 2 || y == h - 2) {
                        expected = c.inner;
                    }
                }
                // Every wrong pixel is counted, but only the first ten are reported.
                if (Pixel(image, x, y) != expected && wrong++ < 10) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << Pixel(image, x, y) << ", expected " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(OutputViewScroll, LayoutKeepsTheFrameMarginAndTheScrollBarWidth) {
    const int sbw = view->scroll_bar.GetSize().GetWidth();
    ASSERT_GT(sbw, 0);
    // A long unbroken run of 'w' plus many short words makes the row count depend on the width, so
    // the two sizes give different wraps.
    view->AddText(std::string(40, ' ').append(200, 'w').append(" word", 5).c_str());
    for (int i = 0; i < 60; ++i) {
        view->AddText("word ");
    }
    int rows_at_width[2] = {};
    const wxSize sizes[] = {{500, 300}, {240, 180}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        view->SetSize(0, 0, sizes[i].x, sizes[i].y);
        view->LayoutChildren();
        // The scroll bar fills the right edge at full height. The text area sits 2 pixels inside
        // the frame on every side, hence the 4 pixels taken from each dimension.
        EXPECT_EQ(view->scroll_bar.GetRect(), wxRect(sizes[i].x - sbw, 0, sbw, sizes[i].y));
        EXPECT_EQ(view->output_text.GetRect(),
                  wxRect(2, 2, sizes[i].x - sbw - 4, sizes[i].y - 4));
        // The current row counts wrapped rows, so it measures how the text was laid out at this
        // width.
        rows_at_width[i] = view->output_text.current_row;
    }
    // The stored text is wrapped again for the narrower width.
    EXPECT_GT(rows_at_width[1], rows_at_width[0]);
}

}  // namespace
