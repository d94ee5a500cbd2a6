// The program as the player meets it: keys and clicks go through the display server, so the
// toolkit's own delivery of events takes part, and what is checked is what the display shows or
// what reaches the server.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <string>

#include "tests/support/on_screen.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/input_line.h"

namespace {

class PlayerViewTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        ASSERT_TRUE(ShowWithInputFocus(frame));
    }

    OutputText& Text() { return frame->output_view->output_text; }

    // Server text through the decoder, as a tick hands it over.
    void Receive(const std::string& text) {
        frame->ProcessServerData(text.data(), static_cast<int>(text.size()));
    }

    // The output frame's top-left pixel: white while following, red while scrolled back.
    std::string FrameCorner() { return PixelAt(ScreenImage(frame->output_view), 0, 0); }

    bool FrameOnScreenIs(const char* colour) {
        return WaitFor(colour, [&] { return FrameCorner() == colour; }, 2000);
    }

    void PointAtInputLine() {
        sim.MouseMove(frame->input_line->GetScreenRect().GetPosition() + wxPoint(5, 5));
    }

    wxUIActionSimulator sim;
};

TEST_F(PlayerViewTest, HistoryListingIsOnScreenWithoutFurtherInput) {
    sim.Text("//history");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor("the listing in the output", [this] {
        return ShownText(frame).find("Recent Command History:") != std::string::npos;
    }));
    // Bottom row first: the closing line break, the two commands, the heading.
    EXPECT_EQ(InkedRowsInText(Text()).substr(0, 5), ".###.");
    // The program's timer does not run here: the listing must reach the screen by itself, not
    // with the next tick that brings server text.
    EXPECT_TRUE(WaitFor("the listing on screen", [this] {
        return InkedRowsOnScreen(Text()) == InkedRowsInText(Text());
    }, 1000)) << InkedRowsOnScreen(Text());
}

}  // namespace
