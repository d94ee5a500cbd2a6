// The main window as built: where its children sit in each layout state, size events, closing,
// and the focus rule.
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "automap/automap_window.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/button_panel.h"
#include "ui/disconnect_warning_dialog.h"
#include "ui/input_line.h"
#include "ui/logoff_warning_dialog.h"

namespace {

// A plain rectangle, so each expected placement can be written as a brace list; ToWx turns it into
// the wxRect the children report.
struct Rect {
    int x, y, w, h;
};

wxRect ToWx(const Rect& r) { return wxRect(r.x, r.y, r.w, r.h); }

// Reads the frame's current client size, so the expectations follow whatever size the hidden test
// frame has instead of fixed numbers.
class MainFrameLayoutTest : public MainFrameTest {
protected:
    // Calls the layout directly, so a test sees the placement of one state without sending a size
    // event.
    void Relayout() { frame->LayoutChildren(); }

    int W() const { return frame->GetClientSize().GetWidth(); }
    int H() const { return frame->GetClientSize().GetHeight(); }
};

// One layout state and the placement it expects. The four int switches are copied into the frame
// and the profile before the relayout; panel_width is 0 where the panel is hidden.
struct LayoutRow {
    const char* name;
    int logged_in, automap_display, button_display, hp_display;
    int cell_size;
    int right;  // width R of the right column
    bool map_shown;
    int panel_y;  // -1: panel hidden
    int panel_width;
};

// Values traced from these rows: a map of cell size c is 18c+1 wide and 18c+21 high, as the map
// size test checks, so cell 11 gives 199 by 219 and cell 7 gives 127 by 147. The right column
// takes the wider of map and panel: 199 beats a wide panel of 190, while 127 loses to it. The
// panel starts just below the map, at 219 or 147. With no map shown it is 90 wide and starts at
// the top.
const LayoutRow kLayoutRows[] = {
    {"logged_out_map_on", 0, 1, 1, 1, 11, 90, false, 0, 90},
    {"login_cell_11", 1, 1, 1, 1, 11, 199, true, 219, 199},
    {"login_cell_7", 1, 1, 1, 1, 7, 190, true, 147, 190},
    {"login_map_no_buttons", 1, 1, 0, 1, 11, 199, true, -1, 0},
    {"login_map_off", 1, 0, 1, 1, 11, 90, false, 0, 90},
    {"status_bar_off", 0, 1, 1, 0, 11, 90, false, 0, 90},
    {"nothing_beside_text", 1, 0, 0, 0, 11, 0, false, -1, 0},
};

// The fixture's frame must already be the global main_frame and marked ready, both dialogs must
// exist hidden, and exactly one 32 by 32 icon must be set.
TEST_F(MainFrameLayoutTest, ConstructionLeavesAReadyFrame) {
    EXPECT_EQ(main_frame, frame);
    EXPECT_EQ(frame_ready, 1);
    EXPECT_EQ(frame->GetTitle(), "Quarrow");
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetToolBar(), nullptr);
    EXPECT_EQ(frame->logged_in, 0);
    EXPECT_EQ(frame->vitals_bar.GetParent(), frame);
    EXPECT_FALSE(frame->logoff_dialog->IsShown());
    EXPECT_FALSE(frame->disconnect_dialog->IsShown());
    const wxIconBundle& icons = frame->GetIcons();
    ASSERT_EQ(icons.GetIconCount(), 1u);
    EXPECT_EQ(icons.GetIconByIndex(0).GetWidth(), 32);
    EXPECT_EQ(icons.GetIconByIndex(0).GetHeight(), 32);
}

// Every row is applied to the same frame in turn, so a row must not rely on state left by an
// earlier one; the input height is pinned at 48 each time.
TEST_F(MainFrameLayoutTest, PlacesChildrenForEachState) {
    for (const LayoutRow& row : kLayoutRows) {
        SCOPED_TRACE(row.name);
        frame->logged_in = row.logged_in;
        current_profile->automap_display = row.automap_display;
        current_profile->button_display = row.button_display;
        current_profile->hp_display = row.hp_display;
        current_profile->input_height = 48;
        frame->automap->SetCellSize(row.cell_size);
        Relayout();

        // m is read back from the map after SetCellSize, so the map's expected rect needs no
        // number of its own in the row.
        const int w = W(), h = H(), r = row.right, m = frame->automap->view_width;
        ASSERT_GT(w, 400);
        ASSERT_GT(h, 300);
        // The vitals bar takes 29 pixels between output and input, and only while hp_display is
        // on.
        const int v = row.hp_display ? 29 : 0;
        EXPECT_EQ(frame->output_view->GetRect(), ToWx({0, 0, w - r, h - 48 - v}));
        EXPECT_EQ(frame->input_line->GetRect(), ToWx({0, h - 48, w - r, 48}));
        EXPECT_EQ(frame->vitals_bar.IsShown(), row.hp_display != 0);
        if (row.hp_display) {
            EXPECT_EQ(frame->vitals_bar.GetRect(), ToWx({0, h - 48 - 29, w - r, 29}));
        }
        EXPECT_EQ(frame->automap->IsShown(), row.map_shown);
        if (row.map_shown) {
            EXPECT_EQ(frame->automap->GetRect(), ToWx({w - r, 0, m, m + 20}));
        }
        EXPECT_EQ(frame->button_panel->IsShown(), row.panel_y >= 0);
        if (row.panel_y >= 0) {
            // The panel is in its wide form exactly when it sits under a shown map.
            EXPECT_EQ(frame->button_panel->wide, row.map_shown ? 1 : 0);
            EXPECT_EQ(frame->button_panel->GetRect(),
                      ToWx({w - r, row.panel_y, row.panel_width, h - row.panel_y}));
        }
    }
}

TEST_F(MainFrameLayoutTest, TinyClientAreaGivesEmptyNotDefaultSizes) {
    // A size of -1 would let a child choose its own; the layout gives 0 instead, and a child
    // with no room is hidden until the room returns.
    const wxSize start = frame->GetClientSize();
    // At 60 by 50 with a right column of 90, w - r is negative, so widths come out as 0 and the
    // text children hide, while the panel keeps its place at W() - 90.
    frame->SetClientSize(60, 50);
    frame->logged_in = 0;
    current_profile->button_display = 1;
    current_profile->hp_display = 1;
    current_profile->input_height = 48;
    Relayout();
    EXPECT_EQ(frame->input_line->GetSize().GetWidth(), 0);
    EXPECT_EQ(frame->output_view->GetSize(), wxSize(0, 0));
    EXPECT_EQ(frame->button_panel->GetPosition().x, W() - 90);
    EXPECT_FALSE(frame->input_line->IsShown());
    EXPECT_FALSE(frame->output_view->IsShown());
    EXPECT_FALSE(frame->vitals_bar.IsShown());
    EXPECT_TRUE(frame->button_panel->IsShown());

    // Restoring the start size must bring each hidden child back; logged out, the output is W() -
    // 90 wide and loses 48 to the input and 29 to the vitals bar.
    frame->SetClientSize(start);
    Relayout();
    EXPECT_TRUE(frame->input_line->IsShown());
    EXPECT_TRUE(frame->output_view->IsShown());
    EXPECT_TRUE(frame->vitals_bar.IsShown());
    EXPECT_EQ(frame->output_view->GetSize(), wxSize(W() - 90, H() - 48 - 29));
}

TEST_F(MainFrameLayoutTest, SizeEventRelaysOutOnlyWhenTheSizeChanged) {
    // StopFollowing clears follow, so seeing follow back at 1 is the sign that a relayout ran.
    frame->output_view->StopFollowing();
    ASSERT_EQ(frame->output_view->follow, 0);
    // Storing the current client size makes the next size event look unchanged.
    frame->last_client_width = W();
    frame->last_client_height = H();
    wxSizeEvent same(frame->GetSize(), frame->GetId());
    frame->ProcessWindowEvent(same);
    EXPECT_EQ(frame->output_view->follow, 0) << "same size must not touch the output view";

    // -1 never matches a real width, so the next event counts as a change.
    frame->last_client_width = -1;
    wxSizeEvent changed(frame->GetSize(), frame->GetId());
    frame->ProcessWindowEvent(changed);
    EXPECT_EQ(frame->output_view->follow, 1) << "a new size relays out and follows the end";
    EXPECT_EQ(frame->last_client_width, W());
    EXPECT_EQ(frame->last_client_height, H());
}

TEST_F(MainFrameLayoutTest, NothingMovesBeforeTheFrameIsReady) {
    const wxRect before = frame->output_view->GetRect();
    // Flipping hp_display would change the output height by 29 if the layout ran; with frame_ready
    // at 0 it must not run.
    current_profile->hp_display ^= 1;
    frame_ready = 0;
    Relayout();
    // Set back before the check, so a failed expectation still leaves a ready frame for tear-down.
    frame_ready = 1;
    EXPECT_EQ(frame->output_view->GetRect(), before);
}

TEST_F(MainFrameLayoutTest, VetoableCloseBecomesAnExitRequest) {
    struct Case {
        const char* name;
        int countdown;
        bool connected_logged_in;
        int expected_countdown;
        bool dialog_shown;
    };
    // Every case must veto the close and keep the frame. Offline, quit_countdown becomes 5 whether
    // it was 0 or already counting from 3. Logged in over a connection, the countdown stays 0, the
    // server is asked with "quit -check" and the logoff warning is shown.
    const Case cases[] = {
        {"offline_quits", 0, false, 5, false},
        {"countdown_running_restarts", 3, false, 5, false},
        {"logged_in_asks_server", 0, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quit_countdown = c.countdown;
        if (c.connected_logged_in) {
            FakeConnection();
            frame->logged_in = 1;
        }
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
        close.SetEventObject(frame);
        close.SetCanVeto(true);
        frame->ProcessWindowEvent(close);
        EXPECT_TRUE(close.GetVeto());
        EXPECT_FALSE(frame->IsBeingDeleted());
        EXPECT_EQ(quit_countdown, c.expected_countdown);
        EXPECT_EQ(frame->logoff_dialog->IsShown(), c.dialog_shown);
        if (c.connected_logged_in) {
            EXPECT_EQ(Queued(), "quit -check\n");
        }
        // Cleanup for each case, so the next one starts offline with nothing queued.
        frame->logoff_dialog->Hide();
        frame->logged_in = 0;
        DropFakeConnection();
        net_buffers_clear();
    }
}

TEST_F(MainFrameLayoutTest, FinalCloseSavesAndDestroysWithoutSending) {
    // A close that cannot be vetoed, or one arriving when quit_countdown is 1, is the final close:
    // it saves settings, stops the timer and schedules deletion, and sends nothing even while
    // logged in.
    struct Case {
        const char* name;
        bool can_veto;
        int countdown;
    };
    // Idle processing, which deletes the frame, also flushes the log: keep it off the screen.
    wxLogStderr log_to_stderr;
    wxLog* previous_log = wxLog::SetActiveTarget(&log_to_stderr);
    for (const Case& c : {Case{"cannot_veto", false, 0}, Case{"countdown_at_one", true, 1}}) {
        SCOPED_TRACE(c.name);
        frame = CreateTestFrame();
        // The settings file is deleted first, so finding it afterwards proves that this close
        // wrote it.
        const wxString store = wxFileName(UseTemporaryHome(), ".Quarrow").GetFullPath();
        if (wxFileExists(store)) {
            wxRemoveFile(store);
        }
        FakeConnection();
        frame->logged_in = 1;
        quit_countdown = c.countdown;
        // Starting the timer lets the test check that the close stopped it.
        frame->timer.Start(60 * 1000);

        wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
        close.SetEventObject(frame);
        close.SetCanVeto(c.can_veto);
        frame->ProcessWindowEvent(close);

        EXPECT_FALSE(close.GetVeto());
        EXPECT_FALSE(frame->timer.IsRunning()) << "no tick runs on the frame until it is deleted";
        EXPECT_TRUE(wxFileExists(store)) << "settings saved";
        EXPECT_EQ(Queued(), "") << "nothing goes to the server";
        EXPECT_FALSE(frame->logoff_dialog->IsShown());
        EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(frame));
        MainFrame* closing = frame;
        // Deletion happens only during idle processing, so idle runs repeatedly until the toolkit
        // drops the frame from its pending list.
        WaitFor("frame deleted", [closing] {
            wxTheApp->ProcessIdle();  // pending deletions happen at idle time
            return !wxTheApp->IsScheduledForDestruction(closing);
        });
        main_frame = nullptr;  // already deleted by the toolkit
        frame = nullptr;
        quit_countdown = 0;
        DropFakeConnection();
    }
    wxLog::SetActiveTarget(previous_log);
    frame = CreateTestFrame();  // for the fixture's tear-down
}

TEST_F(MainFrameLayoutTest, FrameFocusGoesToTheInputLine) {
    // Focus moves only between shown windows, so the frame is shown first; each step is awaited
    // because focus changes arrive asynchronously.
    frame->Show();
    WaitFor("frame shown", [this] { return frame->IsShownOnScreen(); });
    // Focus is put elsewhere first, so the input line gaining it can only come from the frame's
    // focus event.
    frame->output_view->SetFocus();
    wxFocusEvent focus(wxEVT_SET_FOCUS, frame->GetId());
    frame->ProcessWindowEvent(focus);
    WaitFor("input line focused", [this] { return wxWindow::FindFocus() == frame->input_line; });
    frame->Hide();
}

}  // namespace
