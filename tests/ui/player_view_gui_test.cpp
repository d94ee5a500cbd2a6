// The program as the player meets it: keys and clicks go through the display server, so the
// toolkit's own delivery of events takes part, and what is checked is what the display shows or
// what reaches the server.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/loopback_server.h"
#include "tests/ui/on_screen_frame_fixture.h"

namespace {

using PlayerViewTest = OnScreenFrameTest;

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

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
    })) << InkedRowsOnScreen(Text());
}

TEST_F(PlayerViewTest, PressOnTheScrollBarLeavesFollowModeEvenWhenNothingMoves) {
    const struct {
        const char* name;
        int lines;
    } cases[] = {{"thumb at the end of a long text", 300}, {"thumb filling the bar", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->output_view->ClearScrollback();
        frame->output_view->FollowEnd();
        Receive(Lines(c.lines));
        ASSERT_TRUE(FrameOnScreenIs("ffffff"));
        OutputScrollBar& bar = frame->output_view->scroll_bar;
        const int thumb = bar.GetThumbPosition();
        const int bottom = Text().bottom_row;

        // Near the bar's lower end, where the thumb stands: the toolkit moves nothing.
        const wxRect on_screen = bar.GetScreenRect();
        sim.MouseMove(on_screen.x + on_screen.width / 2, on_screen.GetBottom() - 8);
        sim.MouseClick();
        EXPECT_TRUE(FrameOnScreenIs("ff0000")) << FrameCorner();
        EXPECT_EQ(bar.GetThumbPosition(), thumb);
        EXPECT_EQ(Text().bottom_row, bottom);
        EXPECT_EQ(wxWindow::FindFocus(), frame->input_line);

        // Incoming text no longer moves what the player reads: the rows above the bottom one,
        // which was the row being filled and now takes the first new line, stay as they were.
        const std::string shown = InkedRowsOnScreen(Text());
        Receive(Lines(5));
        RunToolkitFor(100);
        EXPECT_EQ(Text().bottom_row, bottom);
        EXPECT_EQ(InkedRowsOnScreen(Text()).substr(1), shown.substr(1));
        EXPECT_EQ(FrameCorner(), "ff0000");
        PointAtInputLine();
    }
}

TEST_F(PlayerViewTest, KeypadArrowsAndPageKeysUnfreezeAndGoToTheField) {
    Receive(Lines(100));
    const int keypad_keys[] = {WXK_NUMPAD_UP, WXK_NUMPAD_DOWN, WXK_NUMPAD_PAGEUP,
                               WXK_NUMPAD_PAGEDOWN};
    for (int key : keypad_keys) {
        SCOPED_TRACE(key);
        sim.Char(WXK_PAGEUP);  // the main keyboard's page key freezes the output
        ASSERT_TRUE(FrameOnScreenIs("ff0000"));
        sim.Char(key);
        EXPECT_TRUE(FrameOnScreenIs("ffffff")) << FrameCorner();
        EXPECT_EQ(frame->input_line->GetValue(), "") << "nothing recalled";
        EXPECT_EQ(frame->input_line->history_pos, 1);
    }
    // The main keyboard's Up still steps into the history.
    sim.Char(WXK_UP);
    EXPECT_TRUE(WaitFor("the recalled command", [this] {
        return frame->input_line->GetValue() == "connect";
    }));
}

// The server says a last line and resets the connection while the player's next line waits to
// be sent. The failed send ends nothing: the last line is shown, and the end of the stream that
// the next receive finds closes the connection.
TEST_F(PlayerViewTest, LastLineBeforeAResetIsShownBeforeTheConnectionCloses) {
    LoopbackServer server;
    ASSERT_TRUE(server.listening());
    const char* const saved_host = server_host;
    const int saved_port = server_port;
    server_host = "127.0.0.1";
    server_port = server.port();
    network_started = 0;
    auto running = [] { RunToolkitFor(5); };
    frame->timer.Start(20);  // the program's own tick from here on
    ASSERT_TRUE(server.Accept(5000, running));
    ASSERT_TRUE(server.WaitForReceived("0.978a\n", 5000, running));
    sim.Text("look");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(server.WaitForReceived("look\n", 5000, running));

    frame->timer.Stop();
    ASSERT_TRUE(server.Send("A cold wind blows.\n"));
    server.ResetClient();
    sim.Text("north");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor("the typed line queued", [] {
        return std::string(send_queue.bytes, send_queue.length) == "north\n";
    }));
    frame->timer.Start(20);
    ASSERT_TRUE(WaitFor("the disconnect", [] { return server_socket == -1; }));
    frame->timer.Stop();
    server_host = saved_host;
    server_port = saved_port;

    const std::string shown = ShownText(frame);
    const size_t last_line = shown.find("A cold wind blows.\n");
    ASSERT_NE(last_line, std::string::npos) << shown;
    EXPECT_EQ(shown.substr(last_line),
              "A cold wind blows.\n\n\nConnection closed by foreign host.\n\n"
              "To open another session, type 'connect'.\n"
              "To exit this program, type 'exit' or 'quit'.\n\n");
    EXPECT_TRUE(RowsOnScreenMatchTheText())
        << InkedRowsOnScreen(Text()) << " on screen, " << InkedRowsInText(Text());
    EXPECT_EQ(std::string(send_queue.bytes, send_queue.length), "north\n")
        << "the unsent line waits for the next connection";
}

}  // namespace
