// The mouse, the scroll bar, the buttons, the warning dialog and the window's close and size as
// the display server delivers them: pointer moves, presses, wheel turns and window-manager
// messages go through the X server, so the toolkit's own translation into events takes part, and
// what is checked is the screen, the clipboard, or what the program queued for the server.
#include <gtest/gtest.h>
#include <wx/eventfilter.h>

#include <algorithm>
#include <string>

#include "output/output_text.h"
#include "output/output_view.h"
#include "tests/ui/on_screen_frame_fixture.h"
#include "ui/button_panel.h"
#include "ui/input_line.h"
#include "ui/logoff_warning_dialog.h"

// Last: the X headers define macros (None, Bool, Status) that clash with names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

const char* const kSelectionColour = "404040";

// Puts "sentinel" on the clipboard just before the output text handles a left-button release, so
// that only the release and what comes after it can replace it.
class SentinelBeforeRelease : public wxEventFilter {
public:
    explicit SentinelBeforeRelease(OutputText* text) : text_(text) {
        wxEvtHandler::AddFilter(this);
    }
    ~SentinelBeforeRelease() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_LEFT_UP && event.GetEventObject() == text_) {
            text_->CopyToClipboard("sentinel");
            placed = true;
        }
        return Event_Skip;
    }

    bool placed = false;

private:
    OutputText* text_;
};

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// The X window the window manager would talk to for this top-level window.
::Window XWindowOf(wxWindow* top) {
    return gdk_x11_window_get_xid(gtk_widget_get_window(static_cast<GtkWidget*>(top->GetHandle())));
}

// One notch of the wheel where the pointer is: buttons 4 (up) and 5 (down) of the core pointer.
void TurnWheel(bool up) {
    Display* display = XDisplay();
    const unsigned button = up ? 4 : 5;
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XFlush(display);
}

// What a window manager sends when the player clicks the window's close button.
void SendWindowManagerClose(wxWindow* top) {
    Display* display = XDisplay();
    const ::Window window = XWindowOf(top);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
}

// Lines of server text, some of them empty, in a pattern that does not repeat within a page: a
// view scrolled by any number of rows shows a different pattern of inked rows.
std::string Irregular(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const unsigned mix = static_cast<unsigned>(i) * 2654435761u;
        if ((mix >> 28) % 3 != 0) text += "row " + std::to_string(i);
        text += "\n";
    }
    return text;
}

class MouseThroughDisplayTest : public OnScreenFrameTest {
protected:
    OutputView& View() { return *frame->output_view; }
    OutputScrollBar& Bar() { return frame->output_view->scroll_bar; }

    // The screen point in the middle of the character at (row, col) of the output text.
    wxPoint ScreenPointOf(int row, int col) {
        OutputText& text = Text();
        const int cw = text.char_widths[static_cast<unsigned char>('a')];
        const int lh = text.line_height;
        const int h = text.GetClientSize().y;
        return text.ClientToScreen(
            wxPoint(col * cw + cw / 2, h - (text.bottom_row - row + 1) * lh + lh / 2));
    }

    // How many character cells' worth of the row's band on screen show the selection colour.
    // The highlight fills the selected characters' cells but for their glyphs; the edges of
    // unselected glyphs may take the same grey here and there, far less than a cell.
    int HighlightedCells(int row) {
        const wxImage image = ScreenImage(&Text());
        const int lh = Text().line_height;
        const int top = image.GetHeight() - (Text().bottom_row - row + 1) * lh;
        int count = 0;
        for (int y = std::max(top, 0); y < top + lh && y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                count += PixelAt(image, x, y) == kSelectionColour;
            }
        }
        return count / (lh * Text().char_widths[static_cast<unsigned char>('a')]);
    }

    bool FocusInInputLine() {
        return WaitFor("the keyboard focus in the input line",
                       [this] { return wxWindow::FindFocus() == frame->input_line; });
    }

    // The keyboard is with the input line: the toolkit says so, and typed keys arrive there.
    void ExpectKeysGoToTheInputLine() {
        EXPECT_TRUE(FocusInInputLine());
        frame->input_line->Clear();
        sim.Text("xy");
        EXPECT_TRUE(WaitFor("typed keys in the input line", [this] {
            return frame->input_line->GetValue() == "xy";
        })) << frame->input_line->GetValue();
    }

    void ClickOn(wxWindow* window) {
        sim.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        RunToolkitFor(20);
        sim.MouseClick();
        RunToolkitFor(50);
    }
};

// Press, drag and release through the display select, copy with the server's line ends, and
// leave follow mode; dragging beyond the window's top or bottom edge scrolls the output.
TEST_F(MouseThroughDisplayTest, DragSelectsCopiesAndScrollsBeyondTheEdges) {
    Receive(Irregular(300) + "zulu zero\nalpha one\nbravo two\n");
    ASSERT_TRUE(FrameOnScreenIs("ffffff"));
    // "alpha one" and "bravo two"; the bottom row is the empty current one.
    const int first = Text().bottom_row - 2;
    const int second = first + 1;
    EXPECT_EQ(HighlightedCells(first), 0);

    sim.MouseMove(ScreenPointOf(first, 1));
    RunToolkitFor(20);
    sim.MouseDown();
    RunToolkitFor(20);
    sim.MouseMove(ScreenPointOf(second, 3));
    ASSERT_TRUE(WaitFor("the selection copied", [] {
        return ReadClipboard() == "lpha one\r\nbrav";
    })) << ReadClipboard();
    EXPECT_TRUE(FrameOnScreenIs("ff0000")) << "a drag leaves follow mode";
    // "lpha one" and "brav": at least half of their cells highlighted, none of the row above.
    EXPECT_TRUE(
        WaitFor("the highlight on screen",
                [&] { return HighlightedCells(first) >= 4 && HighlightedCells(second) >= 2; }))
        << HighlightedCells(first) << " and " << HighlightedCells(second) << " cells";
    EXPECT_EQ(HighlightedCells(first - 1), 0);

    // Beyond the top edge: the view scrolls back while the button is held.
    const int bottom = Text().bottom_row;
    const wxRect area = Text().GetScreenRect();
    sim.MouseMove(area.x + 20, area.y - area.height / 4);
    EXPECT_TRUE(WaitFor("scrolled up", [&] { return Text().bottom_row < bottom; }));
    EXPECT_TRUE(RowsOnScreenMatchTheText()) << InkedRowsOnScreen(Text());
    const int scrolled_up = Text().bottom_row;

    // Beyond the bottom edge: forward again, still scrolled back.
    sim.MouseMove(area.x + 20, area.GetBottom() + area.height / 4);
    EXPECT_TRUE(WaitFor("scrolled down", [&] { return Text().bottom_row > scrolled_up; }));
    EXPECT_TRUE(RowsOnScreenMatchTheText()) << InkedRowsOnScreen(Text());
    // Back inside, then the release: it reports the left button up, so it neither copies nor
    // moves anything.
    ASSERT_GT(first, Text().bottom_row - Text().GetVisibleRows());
    sim.MouseMove(ScreenPointOf(first, 4));
    ASSERT_TRUE(WaitFor("the selection copied", [] { return ReadClipboard() == "lpha"; }))
        << ReadClipboard();
    const int shown_bottom = Text().bottom_row;
    // Coming back in, the pointer's entry and each of its motions copy the selection again, and
    // some may still be on their way: the sentinel goes in just before the release is handled.
    SentinelBeforeRelease sentinel(&Text());
    sim.MouseUp();
    ASSERT_TRUE(WaitFor("the release handled", [&] { return sentinel.placed; }));
    RunToolkitFor(50);
    EXPECT_EQ(ReadClipboard(), "sentinel");
    EXPECT_EQ(Text().bottom_row, shown_bottom);
    EXPECT_EQ(FrameCorner(), "ff0000");
    EXPECT_TRUE(FocusInInputLine());
    PointAtInputLine();
}

// A click on a web address queues it, selects and copies it without leaving follow mode, and the
// next tick of the program's timer hands it to the browser.
TEST_F(MouseThroughDisplayTest, ClickOnAnAddressIsOpenedByTheNextTick) {
    Receive("Maps are at www.example.com/maps today.\n");
    const int row = Text().bottom_row - 1;
    Text().CopyToClipboard("sentinel");
    sim.MouseMove(ScreenPointOf(row, 16));
    RunToolkitFor(20);
    sim.MouseClick();
    ASSERT_TRUE(WaitFor("the address queued", [] { return pending_url.flag == 1; }));
    EXPECT_STREQ(pending_url.text, "www.example.com/maps");
    EXPECT_EQ(ReadClipboard(), "www.example.com/maps");
    EXPECT_TRUE(WaitFor("the address highlighted", [&] { return HighlightedCells(row) >= 10; }))
        << HighlightedCells(row) << " cells";
    EXPECT_TRUE(opened.empty()) << "nothing opens before the tick";

    frame->timer.Start(kTickMilliseconds);
    EXPECT_TRUE(WaitFor("the address opened", [this] { return !opened.empty(); }));
    frame->timer.Stop();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://www.example.com/maps");
    EXPECT_EQ(pending_url.flag, 0);
    EXPECT_EQ(FrameCorner(), "ffffff") << "a click is no drag";
    // The click left the keyboard with the input line, though the pointer rests on the text.
    ExpectKeysGoToTheInputLine();
    PointAtInputLine();
}

// The wheel over the text only copies a shown selection again while the left button is held; it
// never scrolls the text.
TEST_F(MouseThroughDisplayTest, WheelOverTheTextOnlyCopiesASelectionAgain) {
    Receive(Irregular(300) + "alpha one\nbravo two\n");
    const int first = Text().bottom_row - 2;
    ASSERT_TRUE(FrameOnScreenIs("ffffff"));

    // No button held: nothing happens.
    const int bottom = Text().bottom_row;
    Text().CopyToClipboard("sentinel");
    sim.MouseMove(ScreenPointOf(first, 2));
    RunToolkitFor(20);
    for (bool up : {true, true, false}) {
        TurnWheel(up);
        RunToolkitFor(50);
    }
    EXPECT_EQ(Text().bottom_row, bottom);
    EXPECT_EQ(View().follow, 1);
    EXPECT_EQ(FrameCorner(), "ffffff");
    EXPECT_EQ(ReadClipboard(), "sentinel");

    // The left button held over a selection: the selection is copied again, nothing moves.
    sim.MouseDown();
    RunToolkitFor(20);
    sim.MouseMove(ScreenPointOf(first, 6));
    ASSERT_TRUE(WaitFor("the selection copied", [] { return ReadClipboard() == "pha o"; }))
        << ReadClipboard();
    const int held_bottom = Text().bottom_row;
    Text().CopyToClipboard("sentinel");
    TurnWheel(true);
    EXPECT_TRUE(WaitFor("the selection copied again", [] { return ReadClipboard() == "pha o"; }))
        << ReadClipboard();
    EXPECT_EQ(Text().sel_start_col, 2);
    EXPECT_EQ(Text().sel_end_col, 6);
    EXPECT_EQ(Text().bottom_row, held_bottom);
    sim.MouseUp();
    RunToolkitFor(20);
    PointAtInputLine();
}

// The scroll bar as the player works it: a drag of the thumb, a click in the trough and the wheel
// each leave follow mode and show the rows the thumb stands for.
TEST_F(MouseThroughDisplayTest, ThumbDragTroughClickAndWheelScrollTheText) {
    struct Case {
        const char* name;
        enum { kDragToTop, kTroughClick, kWheelUp } action;
    };
    const Case cases[] = {{"thumb dragged to the top", Case::kDragToTop},
                          {"click in the trough", Case::kTroughClick},
                          {"wheel over the bar", Case::kWheelUp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View().ClearScrollback();
        View().FollowEnd();
        Receive(Irregular(300));
        ASSERT_TRUE(FrameOnScreenIs("ffffff"));
        const int end_thumb = Bar().GetThumbPosition();
        ASSERT_GT(end_thumb, 100);
        const int visible = Text().GetVisibleRows();
        const wxRect bar = Bar().GetScreenRect();
        const int x = bar.x + bar.width / 2;
        switch (c.action) {
            case Case::kDragToTop:
                sim.MouseMove(x, bar.GetBottom() - 8);  // on the thumb, which stands at the end
                RunToolkitFor(20);
                sim.MouseDown();
                RunToolkitFor(20);
                sim.MouseMove(x, bar.y + bar.height / 2);
                RunToolkitFor(20);
                sim.MouseMove(x, bar.y - 40);
                RunToolkitFor(20);
                sim.MouseUp();
                break;
            case Case::kTroughClick:
                sim.MouseMove(x, bar.y + bar.height / 4);
                RunToolkitFor(20);
                sim.MouseClick();
                break;
            case Case::kWheelUp:
                sim.MouseMove(x, bar.y + bar.height / 2);
                RunToolkitFor(20);
                for (int i = 0; i < 3; ++i) TurnWheel(true);
                break;
        }
        EXPECT_TRUE(FrameOnScreenIs("ff0000")) << FrameCorner();
        // A drag ends at the top; a click in the trough or the wheel moves the thumb some way.
        EXPECT_TRUE(WaitFor("the thumb moved", [&] {
            return c.action == Case::kDragToTop ? Bar().GetThumbPosition() == 0
                                                : Bar().GetThumbPosition() < end_thumb;
        }));
        RunToolkitFor(50);
        if (c.action == Case::kDragToTop) {
            EXPECT_EQ(Bar().GetThumbPosition(), 0);
            EXPECT_EQ(Text().bottom_row, visible) << "the first row stays hidden";
        }
        EXPECT_EQ(Text().bottom_row, Bar().GetThumbPosition() + visible);
        EXPECT_TRUE(RowsOnScreenMatchTheText())
            << InkedRowsOnScreen(Text()) << " on screen, " << InkedRowsInText(Text());
        EXPECT_TRUE(FocusInInputLine());
        PointAtInputLine();
    }
}

// Command buttons clicked through the display: a lit one sends its command, an inactive one does
// nothing, and either way the keys go on to the input line.
TEST_F(MouseThroughDisplayTest, ButtonClickRunsItsCommandAndKeepsTheKeysInTheInputLine) {
    FakeConnection();
    ButtonPanel& panel = *frame->button_panel;
    panel.SetUserButtonFromTag("b5", "Look\nlook");
    ASSERT_TRUE(panel.user_buttons[4].active);
    ASSERT_FALSE(panel.user_buttons[5].active);
    ASSERT_TRUE(panel.IsShownOnScreen());
    const struct {
        const char* name;
        CommandButton* button;
        const char* queued;
    } cases[] = {{"lit b5", &panel.user_buttons[4], "look\n"},
                 {"unused b6", &panel.user_buttons[5], ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net_buffers_clear();
        ClickOn(c.button);
        EXPECT_TRUE(WaitFor("the click handled", [&] { return Queued() == c.queued; })) << Queued();
        ExpectKeysGoToTheInputLine();
        PointAtInputLine();
    }
}

// The logoff warning, shown when a logged-in player asks to exit, worked through the display:
// its buttons clicked, the Escape key, and the close box (the window manager's close message).
TEST_F(MouseThroughDisplayTest, LogoffWarningWorkedThroughTheDisplay) {
    enum Action { kClick, kEscape, kCloseBox };
    struct Case {
        const char* name;
        Action action;
        int button;
        const char* queued_after_check;
        int countdown;
    };
    const Case cases[] = {
        {"Logoff", kClick, wxID_OK, "\nrecall\nquit -f\nrecall\nquit -f\n", 0},
        {"Quit", kClick, wxID_NO, "", 5},
        {"Cancel", kClick, wxID_CANCEL, "", 0},
        {"Escape", kEscape, 0, "", 0},
        {"close box", kCloseBox, 0, "", 0},
    };
    FakeConnection();
    frame->logged_in = 1;
    LogoffWarningDialog* dialog = frame->logoff_dialog;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net_buffers_clear();
        quit_countdown = 0;
        SendMenu(ID_EXIT);
        ASSERT_EQ(Queued(), "quit -check\n");
        ASSERT_TRUE(WaitFor("the warning on screen", [&] { return dialog->IsShownOnScreen(); }));
        RunToolkitFor(50);
        switch (c.action) {
            case kClick:
                ClickOn(dialog->FindWindow(c.button));
                break;
            case kEscape:
                // A window manager gives a newly shown dialog the keyboard; without one, the test
                // does, through the display server.
                XSetInputFocus(XDisplay(), XWindowOf(dialog), RevertToParent, CurrentTime);
                XFlush(XDisplay());
                ASSERT_TRUE(WaitFor("the warning active", [&] { return dialog->IsActive(); }));
                sim.Char(WXK_ESCAPE);
                break;
            case kCloseBox:
                SendWindowManagerClose(dialog);
                break;
        }
        EXPECT_TRUE(WaitFor("the warning hidden", [&] { return !dialog->IsShown(); }));
        RunToolkitFor(20);
        EXPECT_EQ(Queued(), std::string("quit -check\n") + c.queued_after_check);
        EXPECT_EQ(quit_countdown, c.countdown);
        EXPECT_NE(server_socket, -1) << "the client stays connected";
        EXPECT_TRUE(frame->IsShownOnScreen());
        if (c.action == kEscape) {
            ASSERT_TRUE(ShowWithInputFocus(frame));  // the keyboard back to the main window
        }
        PointAtInputLine();
    }
    quit_countdown = 0;
}

// The window manager's close message: vetoed and turned into the exit logic.
TEST_F(MouseThroughDisplayTest, WindowManagerCloseBecomesAnExitRequest) {
    struct Case {
        const char* name;
        int countdown;
        bool logged_in;
        int expected_countdown;
        const char* queued;
        bool warning_shown;
    };
    const Case cases[] = {
        {"offline quits", 0, false, 5, "", false},
        {"countdown running restarts", 3, false, 5, "", false},
        {"logged in asks the server", 0, true, 0, "quit -check\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quit_countdown = c.countdown;
        if (c.logged_in) {
            FakeConnection();
            frame->logged_in = 1;
        }
        SendWindowManagerClose(frame);
        if (c.warning_shown) {
            EXPECT_TRUE(WaitFor("the warning on screen",
                                [this] { return frame->logoff_dialog->IsShownOnScreen(); }));
        } else {
            EXPECT_TRUE(WaitFor("the quit requested",
                                [&] { return quit_countdown == c.expected_countdown; }));
        }
        RunToolkitFor(50);
        EXPECT_EQ(quit_countdown, c.expected_countdown);
        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(frame->logoff_dialog->IsShown(), c.warning_shown);
        EXPECT_FALSE(frame->IsBeingDeleted());
        EXPECT_TRUE(frame->IsShownOnScreen()) << "the window stays open";
        frame->logoff_dialog->Hide();
        frame->logged_in = 0;
        DropFakeConnection();
        net_buffers_clear();
        quit_countdown = 0;
    }
}

// The window resized from outside, as a window manager does: the children are placed again, the
// stored text is wrapped for the new width and the view follows the newest line.
TEST_F(MouseThroughDisplayTest, ResizeFromOutsideRelaysOutAndRewraps) {
    std::string long_line;
    for (int i = 0; i < 120; ++i) long_line += "word" + std::to_string(i) + " ";
    Receive(Irregular(60) + long_line + "\n");
    View().StopFollowing();
    ASSERT_TRUE(FrameOnScreenIs("ff0000"));
    const int rows_before = Text().current_row;
    const wxRect view_before = View().GetScreenRect();
    const wxPoint panel_before = frame->button_panel->GetScreenPosition();
    const wxSize client_before = frame->GetClientSize();

    const int narrower = 200;
    ResizeClientLikeAWindowManager(frame, client_before.x - narrower, client_before.y);
    ASSERT_TRUE(WaitFor("the new size laid out",
                        [&] { return frame->last_client_width == client_before.x - narrower; }));
    RunToolkitFor(100);

    EXPECT_EQ(frame->last_client_height, client_before.y);
    EXPECT_EQ(View().GetScreenRect().width, view_before.width - narrower);
    EXPECT_EQ(frame->button_panel->GetScreenPosition(), panel_before - wxPoint(narrower, 0));
    EXPECT_GT(Text().current_row, rows_before) << "the long line takes more rows";
    EXPECT_TRUE(FrameOnScreenIs("ffffff")) << "a relayout follows the newest line";
    // On screen, where the narrower layout put them: the output frame's right edge, and the face
    // of the first user button (inactive, left of its caption), where the text was before.
    const wxImage view = ScreenImage(frame->output_view);
    const int right = View().GetClientSize().x - Bar().GetSize().x - 1;
    EXPECT_EQ(PixelAt(view, right, view.GetHeight() / 2), "ffffff");
    const wxImage panel = ScreenImage(frame->button_panel);
    const wxRect b1 = frame->button_panel->user_buttons[0].GetRect();
    EXPECT_EQ(PixelAt(panel, b1.x + 3, b1.y + b1.height / 2), "202020");
    EXPECT_TRUE(RowsOnScreenMatchTheText())
        << InkedRowsOnScreen(Text()) << " on screen, " << InkedRowsInText(Text());
}

}  // namespace
