// The keyboard on a desktop with other programs: the client's window and another top-level
// window (standing for another program) on one display, with and without a window manager. What
// the server sends must never take the keyboard from the other window; what the player types
// there must never reach the server; and the input line is where the keys go when the player
// comes back. Keys and activation go through the display server.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "automap/automap_window.h"
#include "core/connection.h"
#include "tests/ui/desktop_fixture.h"

namespace {

// A map tag whose rooms are all present: enough for the map to be drawn at any cell size.
std::string MapTag() {
    std::string body = "@";
    for (int k = 0; k < 12; ++k) body += std::string(11, '@') + "\n";
    for (int k = 0; k < 11; ++k) body += std::string(12, '@') + "\n";
    for (int k = 0; k < 24; ++k) body += std::string(12, '@') + "\n";
    for (int k = 0; k < 11; ++k) {
        for (int i = 0; i < 11; ++i) body += "A@A@";
        body += "\n";
    }
    return ";smap;" + body + ";emap;";
}

class DesktopFocusTest : public DesktopTest {
protected:
    void BeforeShowing() override {
        // The map at the largest cell size is wider than this window: the login leaves the
        // input line no room.
        frame->SetClientSize(600, 500);
        frame->automap->SetCellSize(41);
    }

    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        other_ = std::make_unique<OtherProgram>();
        ASSERT_TRUE(WaitFor("the other window on screen",
                            [this] { return other_->frame()->IsShownOnScreen(); }));
        FakeConnection();
    }

    void TearDown() override {
        other_.reset();
        DesktopTest::TearDown();
    }

    // The player works in the other program: its window active, its field with the keys.
    void WorkInTheOtherProgram() {
        ASSERT_TRUE(ActivateLikeThePlayer(other_->frame()));
        other_->field->SetFocus();
        ASSERT_TRUE(WaitFor("the keys in the other program's field",
                            [this] { return wxWindow::FindFocus() == other_->field; }));
        ASSERT_TRUE(DisplayFocusIsIn(other_->frame()));
    }

    // The other program keeps the keyboard and gets what the player types; the client gets
    // nothing of it.
    void ExpectTheOtherProgramKeepsTheKeys() {
        RunToolkitFor(200);
        EXPECT_TRUE(DisplayFocusIsIn(other_->frame())) << "the display's keyboard focus moved";
        EXPECT_TRUE(other_->frame()->IsActive());
        EXPECT_FALSE(frame->IsActive());
        TypeLine("secretpass");
        EXPECT_TRUE(WaitFor("the typing in the other program", [this] {
            return other_->field->GetValue() == "secretpass";
        })) << other_->field->GetValue();
        EXPECT_EQ(Queued(), "") << "nothing typed for the other program is sent";
        EXPECT_EQ(frame->input_line->GetValue(), "");
    }

    std::unique_ptr<OtherProgram> other_;
};

TEST_P(DesktopFocusTest, LoginWhileTheKeyboardIsElsewhereLeavesItThere) {
    WorkInTheOtherProgram();
    if (HasFatalFailure()) return;
    Receive(";slogin;;elogin;" + MapTag());
    ASSERT_FALSE(frame->input_line->IsShown()) << "the login left the input line no room";
    ExpectTheOtherProgramKeepsTheKeys();

    // Back in the client, the keys go to its input line, hidden as it is.
    ASSERT_TRUE(ActivateLikeThePlayer(frame));
    EXPECT_TRUE(KeysInTheInputLine());
    TypeLine("look");
    EXPECT_TRUE(WaitFor("the line queued", [] { return Queued() == "look\n"; })) << Queued();
}

TEST_P(DesktopFocusTest, LostConnectionWhileTheKeyboardIsElsewhereLeavesItThere) {
    Receive(";slogin;;elogin;");
    WorkInTheOtherProgram();
    if (HasFatalFailure()) return;
    ClosePeer();
    frame->PollNetwork();
    ASSERT_EQ(server_socket, -1) << "the connection ended";
    ASSERT_TRUE(frame->input_line->IsShown()) << "the layout gave the input line its room back";
    ExpectTheOtherProgramKeepsTheKeys();

    ASSERT_TRUE(ActivateLikeThePlayer(frame));
    EXPECT_TRUE(KeysInTheInputLine());
    sim.Text("look");
    EXPECT_TRUE(WaitFor("the typing in the input line", [this] {
        return frame->input_line->GetValue() == "look";
    })) << frame->input_line->GetValue();
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopFocusTest, testing::Bool(), DesktopName);

}  // namespace
