// The two logoff warnings: their content, what each button sends, requests or hides, and the
// keyboard when they show on a desktop.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>
#include <string>

#include "core/connection.h"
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

TEST_F(WarningDialogs, LogoffAfterTheConnectionWasLostRequestsTheQuit) {
    LogoffWarningDialog* dialog = ShownLogoff();

    Click(dialog, wxID_OK);

    EXPECT_EQ(Queued(), "");
    EXPECT_EQ(quit_countdown, 5) << "offline, the quit line is the client's own quit";
    quit_countdown = 0;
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

using WarningDialogKeyboardTest = DesktopTest;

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
            ASSERT_TRUE(KeysInTheInputLine());
            sim.Char('f', wxMOD_ALT);
            RunToolkitFor(100);
            sim.Char(c.item_letter);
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

INSTANTIATE_TEST_SUITE_P(Desktop, WarningDialogKeyboardTest, testing::Bool(), DesktopName);

}  // namespace
