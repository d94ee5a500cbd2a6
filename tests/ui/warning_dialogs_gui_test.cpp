// The two logoff warnings: their content, what each button sends, requests or hides, and the
// keyboard when they show on a desktop.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>
#include <string>

#include "core/connection.h"
#include "tests/support/delivered_events.h"
#include "tests/ui/desktop_fixture.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/disconnect_warning_dialog.h"
#include "ui/logoff_warning_dialog.h"
#include "ui/main_frame.h"

namespace {

const char* const kLogoffMessage =
    "You are currently connected to the game.\n\nIf possible, you should 'recall' and "
    "'quit'\nto log off your character before quitting.\nOtherwise, your character may be "
    "stranded in\nthe game world without you controlling it.\n\nTo try to log off the game, "
    "click the 'Logoff' button.\nIf you really want to quit anyway, click 'Quit'.";
const char* const kDisconnectMessage =
    "You are currently connected to the game.\n\nIf possible, you should 'recall' and "
    "'quit'\nto log off your character instead of disconnecting.\nOtherwise, your character "
    "may be stranded in\nthe game world without you controlling it.\n\nTo try to log off the "
    "game, click the 'Logoff' button.\nIf you really just want to disconnect, click "
    "'Disconnect'.";

class WarningDialogs : public MainFrameTest {
protected:
    void Click(wxDialog* dialog, int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog->FindWindow(id));
        dialog->ProcessWindowEvent(event);
    }

    // The frame's own dialogs, shown as the frame would show them.
    LogoffWarningDialog* ShownLogoff() {
        frame->logoff_dialog->Show(true);
        return frame->logoff_dialog;
    }
    DisconnectWarningDialog* ShownDisconnect() {
        frame->disconnect_dialog->Show(true);
        return frame->disconnect_dialog;
    }
};

TEST_F(WarningDialogs, ContentIsTheMessageAndThreeButtons) {
    struct Case {
        const char* name;
        wxDialog* dialog;
        const char* title;
        const char* message;
        const char* second_label;
    } cases[] = {
        {"logoff", frame->logoff_dialog, "Logoff Warning", kLogoffMessage, "&Quit"},
        {"disconnect", frame->disconnect_dialog, "Disconnect Warning", kDisconnectMessage,
         "&Disconnect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.dialog, nullptr);
        EXPECT_FALSE(c.dialog->IsShown()) << "hidden until needed";
        EXPECT_EQ(c.dialog->GetTitle(), c.title);
        EXPECT_EQ(c.dialog->GetName(), "dialog");
        EXPECT_FALSE(c.dialog->HasFlag(wxRESIZE_BORDER));
        EXPECT_TRUE(c.dialog->HasFlag(wxCLOSE_BOX));
        EXPECT_TRUE(c.dialog->HasFlag(wxCAPTION));

        auto* text = wxDynamicCast(c.dialog->FindWindow("staticText"), wxStaticText);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetLabel(), c.message);
        EXPECT_TRUE(text->HasFlag(wxALIGN_CENTRE_HORIZONTAL));

        const struct {
            int id;
            const char* label;
        } buttons[] = {{wxID_OK, "&Logoff"}, {wxID_NO, c.second_label}, {wxID_CANCEL, "&Cancel"}};
        for (const auto& b : buttons) {
            auto* button = wxDynamicCast(c.dialog->FindWindow(b.id), wxButton);
            ASSERT_NE(button, nullptr) << b.label;
            EXPECT_EQ(button->GetLabel(), b.label);
            EXPECT_EQ(button->GetName(), "button");
        }

        // Message with a 10-pixel border, the button row, then a 12 by 12 spacer; the dialog is
        // held at the size they need.
        wxSizer* column = c.dialog->GetSizer();
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->GetItemCount(), 3u);
        EXPECT_EQ(column->GetItem(size_t{0})->GetWindow(), text);
        EXPECT_EQ(column->GetItem(size_t{0})->GetBorder(), 10);
        EXPECT_NE(wxDynamicCast(column->GetItem(size_t{1})->GetSizer(), wxStdDialogButtonSizer),
                  nullptr);
        EXPECT_TRUE(column->GetItem(size_t{2})->IsSpacer());
        EXPECT_EQ(column->GetItem(size_t{2})->GetSize(), wxSize(12, 12));
        EXPECT_EQ(c.dialog->GetMinSize(), c.dialog->GetSize());
    }
}

TEST_F(WarningDialogs, LogoffInTheLogoffWarningSendsRecallAndForcedQuitTwice) {
    FakeConnection();
    LogoffWarningDialog* dialog = ShownLogoff();

    Click(dialog, wxID_OK);

    EXPECT_EQ(Queued(), "\nrecall\nquit -f\nrecall\nquit -f\n");
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(quit_countdown, 0) << "the program keeps running";
    EXPECT_NE(server_socket, -1);
}

TEST_F(WarningDialogs, QuitInTheLogoffWarningRequestsTheQuitAndSendsNothing) {
    for (bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        if (connected) FakeConnection();
        quit_countdown = 0;
        LogoffWarningDialog* dialog = ShownLogoff();

        Click(dialog, wxID_NO);

        EXPECT_EQ(quit_countdown, 5);
        EXPECT_EQ(Queued(), "");
        EXPECT_FALSE(dialog->IsShown());
        DropFakeConnection();
    }
    quit_countdown = 0;
}

TEST_F(WarningDialogs, LogoffInTheDisconnectWarningSendsRecallAndQuitTwice) {
    FakeConnection();
    DisconnectWarningDialog* dialog = ShownDisconnect();

    Click(dialog, wxID_OK);

    EXPECT_EQ(Queued(), "\nrecall\nquit\nrecall\nquit\n");
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_NE(server_socket, -1);
}

TEST_F(WarningDialogs, DisconnectInTheDisconnectWarningDropsTheConnection) {
    FakeConnection();
    DisconnectWarningDialog* dialog = ShownDisconnect();
    NewOutput();

    Click(dialog, wxID_NO);

    EXPECT_EQ(server_socket, -1);
    EXPECT_NE(NewOutput().find("Disconnecting."), std::string::npos);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(quit_countdown, 0);
}

// The logoff lines are for the game server: without a connection their quit lines would be the
// client's own quit and end the program, scrollback and all.
TEST_F(WarningDialogs, LogoffWithoutAConnectionOnlyHides) {
    for (wxDialog* dialog :
         {static_cast<wxDialog*>(ShownLogoff()), static_cast<wxDialog*>(ShownDisconnect())}) {
        SCOPED_TRACE(dialog->GetTitle().ToStdString());
        ASSERT_TRUE(dialog->IsShown());

        Click(dialog, wxID_OK);

        EXPECT_FALSE(dialog->IsShown());
        EXPECT_EQ(quit_countdown, 0) << "the program keeps running";
        EXPECT_EQ(Queued(), "");
        EXPECT_EQ(server_socket, -1);
        quit_countdown = 0;
    }
}

TEST_F(WarningDialogs, CancelOnlyHides) {
    FakeConnection();
    for (wxDialog* dialog :
         {static_cast<wxDialog*>(ShownLogoff()), static_cast<wxDialog*>(ShownDisconnect())}) {
        ASSERT_TRUE(dialog->IsShown());
        Click(dialog, wxID_CANCEL);
        EXPECT_FALSE(dialog->IsShown());
    }
    EXPECT_EQ(Queued(), "");
    EXPECT_EQ(quit_countdown, 0);
    EXPECT_NE(server_socket, -1);
}

class WarningDialogKeyboardTest : public DesktopTest {
protected:
    // Opens a warning from the File menu by keyboard, as the player does, and waits until it has
    // the keyboard; *shown is the warning that came up.
    void OpenFromTheFileMenu(int item_letter, wxDialog** shown) {
        ASSERT_TRUE(KeysInTheInputLine());
        DeliveredEvents delivered(frame->input_line);
        sim.Char('f', wxMOD_ALT);
        ASSERT_TRUE(WaitFor("the menu open", [&] { return delivered.menus_opened > 0; }));
        sim.Char(item_letter);
        wxDialog* dialog = nullptr;
        ASSERT_TRUE(WaitFor("a warning on screen", [&] {
            for (wxDialog* d : {static_cast<wxDialog*>(frame->logoff_dialog),
                                static_cast<wxDialog*>(frame->disconnect_dialog)}) {
                if (d->IsShownOnScreen()) dialog = d;
            }
            return dialog != nullptr;
        }));
        wxWindow* logoff = dialog->FindWindow(wxID_OK);
        if (UnderWindowManager()) {
            // The window manager gives the new dialog the keyboard by itself.
            ASSERT_TRUE(WaitFor("the warning active", [&] { return dialog->IsActive(); }));
        } else {
            ASSERT_TRUE(ActivateLikeThePlayer(dialog));
        }
        EXPECT_TRUE(
            WaitFor("the keyboard on Logoff", [&] { return wxWindow::FindFocus() == logoff; }));
        *shown = dialog;
    }

    void Tick() {
        wxTimerEvent tick(frame->timer);
        frame->OnTimer(tick);
    }
};

// Shown through its menu item, each warning holds the keyboard on Logoff: Enter logs the
// character off (the five lines), and the program runs on, connected, until the server closes.
TEST_P(WarningDialogKeyboardTest, EnterAsSoonAsTheWarningShowsLogsOff) {
    const struct {
        const char* name;
        int item_letter;         // in the File menu
        const char* on_showing;  // sent each time the item shows the warning
        const char* logoff;
    } cases[] = {
        {"File, Exit", 'x', "quit -check\n", "\nrecall\nquit -f\nrecall\nquit -f\n"},
        {"File, Disconnect", 'd', "", "\nrecall\nquit\nrecall\nquit\n"},
    };
    FakeConnection();
    Receive(";slogin;;elogin;");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net_buffers_clear();
        // Twice: a dialog shown again starts on Logoff too, whatever had the keyboard before.
        for (int round = 0; round < 2; ++round) {
            wxDialog* dialog = nullptr;
            ASSERT_NO_FATAL_FAILURE(OpenFromTheFileMenu(c.item_letter, &dialog));
            wxWindow* logoff = dialog->FindWindow(wxID_OK);
            if (round == 0) {
                // Move the keyboard to another button before this showing ends.
                sim.Char(WXK_TAB);
                EXPECT_TRUE(WaitFor("the keyboard moved on",
                                    [&] { return wxWindow::FindFocus() != logoff; }));
                sim.Char(WXK_ESCAPE);
                EXPECT_TRUE(WaitFor("the warning hidden", [&] { return !dialog->IsShown(); }));
                if (!UnderWindowManager()) {
                    ASSERT_TRUE(ActivateLikeThePlayer(frame));
                }
                continue;
            }
            sim.Char(WXK_RETURN);
            EXPECT_TRUE(WaitFor("the warning hidden", [&] { return !dialog->IsShown(); }));
        }
        RunToolkitFor(100);
        EXPECT_EQ(Queued(), std::string(c.on_showing) + c.on_showing + c.logoff);
        EXPECT_EQ(quit_countdown, 0) << "the program keeps running";
        EXPECT_NE(server_socket, -1) << "and stays connected until the server closes";
        EXPECT_TRUE(frame->IsShownOnScreen());
        if (!UnderWindowManager()) {
            ASSERT_TRUE(ActivateLikeThePlayer(frame));
        }
    }
}

// The server closes the connection while a warning is open. Its message no longer holds, and its
// Logoff has no server to log off from: neither Enter (Logoff is the default) nor a click where
// Logoff was may end the program, and the scrollback with it.
TEST_P(WarningDialogKeyboardTest, ConnectionClosedUnderAWarningLeavesTheProgramRunning) {
    const struct {
        const char* name;
        int item_letter;  // in the File menu
    } warnings[] = {{"File, Exit", 'x'}, {"File, Disconnect", 'd'}};
    for (const auto& w : warnings) {
        for (bool click : {false, true}) {
            const std::string how = std::string(w.name) + (click ? ", click" : ", Enter");
            SCOPED_TRACE(how);
            const std::string said = "Said before the close (" + how + ").\n";
            FakeConnection();
            Receive(";slogin;;elogin;");
            Receive(said);
            wxDialog* dialog = nullptr;
            ASSERT_NO_FATAL_FAILURE(OpenFromTheFileMenu(w.item_letter, &dialog));
            const wxRect logoff = dialog->FindWindow(wxID_OK)->GetScreenRect();
            net_buffers_clear();  // the exit's "quit -check"

            ClosePeer();
            Tick();
            ASSERT_EQ(server_socket, -1) << "the poll found the connection closed";
            EXPECT_FALSE(dialog->IsShown()) << "its message no longer holds";
            RunToolkitFor(100);
            if (click) {
                sim.MouseMove(logoff.x + logoff.width / 2, logoff.y + logoff.height / 2);
                RunToolkitFor(50);
                sim.MouseClick();
            } else {
                sim.Char(WXK_RETURN);
            }
            RunToolkitFor(200);

            EXPECT_EQ(quit_countdown, 0) << "no quit was requested";
            // Taken back after a failure, so that the ticks below leave the frame to the test.
            quit_countdown = 0;
            // A quit requested any other way would have ended the program by the fourth tick.
            for (int i = 0; i < 5; ++i) Tick();
            RunToolkitFor(50);
            EXPECT_TRUE(frame->IsShownOnScreen());
            EXPECT_FALSE(frame->IsBeingDeleted());
            EXPECT_EQ(Queued(), "");
            const std::string output = Output();
            const size_t before = output.find(said);
            EXPECT_NE(before, std::string::npos) << output;
            EXPECT_NE(output.find("Connection closed by foreign host.", before), std::string::npos)
                << output;
            if (!UnderWindowManager()) {
                ASSERT_TRUE(ActivateLikeThePlayer(frame));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, WarningDialogKeyboardTest, testing::Bool(), DesktopName);

}  // namespace
