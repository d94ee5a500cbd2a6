// The input line's selection on a desktop where other programs select too. On X every selection a
// GTK field makes is offered at once as the desktop's primary selection (middle-click paste, and
// any clipboard manager reads it), and another program's selection takes the field's away. Keys,
// clicks and the selections go through the display server; the selections are read back as
// another program reads them.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <memory>
#include <string>

#include "core/connection.h"
#include "core/profile.h"
#include "tests/support/delivered_events.h"
#include "tests/ui/desktop_fixture.h"

namespace {

const char kDontEcho[] = "\xff\xfe\x01";
const char kDoEcho[] = "\xff\xfd\x01";

// The desktop's primary selection as another program sees it, or "<unreadable>" when nobody
// offers one.
std::string PrimarySelection() {
    wxTheClipboard->UsePrimarySelection(true);
    const std::string text = ReadClipboard();
    wxTheClipboard->UsePrimarySelection(false);
    return text;
}

// Another program selects text (or copies it, for the clipboard).
void SelectElsewhere(const std::string& text, bool primary = true) {
    wxTheClipboard->UsePrimarySelection(primary);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    wxTheClipboard->UsePrimarySelection(false);
}

class InputLineSelectionTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        FakeConnection();
        Receive(";slogin;;elogin;");
        delivered = std::make_unique<DeliveredEvents>(Line());
    }

    void TearDown() override {
        delivered.reset();
        // The toolkit frees at exit only the text it offers as the clipboard, not the one it
        // still offers as the primary selection.
        wxTheClipboard->UsePrimarySelection(true);
        wxTheClipboard->Clear();
        wxTheClipboard->UsePrimarySelection(false);
        DesktopTest::TearDown();
    }

    InputLine* Line() { return frame->input_line; }
    std::string Field() { return Line()->GetValue().ToStdString(); }
    std::string Selected() { return Line()->GetStringSelection().ToStdString(); }

    bool Queues(const std::string& lines) {
        return WaitFor("the lines queued", [&] { return Queued() == lines; });
    }

    // A press of the key through the display, once the field has seen every key-up of it.
    void Press(int key, int modifiers = wxMOD_NONE) {
        const int until = delivered->ups + DeliveredEvents::KeysInPress(modifiers);
        sim.Char(key, modifiers);
        EXPECT_TRUE(WaitFor("the press delivered", [&] { return delivered->ups >= until; }));
    }

    // Once both releases have arrived.
    void DoubleClickFieldAt(int x) {
        sim.MouseMove(Line()->ClientToScreen(wxPoint(x, 8)));
        RunToolkitFor(30);
        const int until = delivered->left_ups + 2;
        sim.MouseDblClick();
        EXPECT_TRUE(
            WaitFor("the double click delivered", [&] { return delivered->left_ups >= until; }));
    }

    std::unique_ptr<DeliveredEvents> delivered;

    // Pixels of the field on screen that differ from the picture it showed empty.
    int PixelsChangedSince(const wxImage& before) {
        const wxImage now = ScreenImage(Line());
        if (now.GetSize() != before.GetSize()) return -1;
        int changed = 0;
        for (int y = 0; y < now.GetHeight(); ++y) {
            for (int x = 0; x < now.GetWidth(); ++x) {
                changed += PixelAt(now, x, y) != PixelAt(before, x, y);
            }
        }
        return changed;
    }
};

// With Select Last Command the sent line stays, selected: the next typed character replaces it
// and Enter alone sends it again, whatever another program selects meanwhile.
TEST_P(InputLineSelectionTest, KeptLineOutlastsAnotherProgramsSelection) {
    current_profile->cmd_pushthrough = 1;
    TypeLine("look");
    ASSERT_TRUE(Queues("look\n"));
    EXPECT_EQ(Selected(), "look");
    TypeLine("s");
    ASSERT_TRUE(Queues("look\ns\n")) << Queued();

    SelectElsewhere("from another program");
    RunToolkitFor(100);
    EXPECT_EQ(Selected(), "s") << "the kept line is still selected";
    TypeLine("n");
    EXPECT_TRUE(Queues("look\ns\nn\n")) << Queued();
    TypeLine("");
    EXPECT_TRUE(Queues("look\ns\nn\nn\n")) << "Enter alone sends the kept line again";
    EXPECT_EQ(PrimarySelection(), "from another program")
        << "the kept line does not take the desktop's selection back";

    // Once the player selects in the field, the selection is offered as usual, and a paste
    // replaces it.
    Line()->SetValue("north east");
    Line()->SetInsertionPointEnd();
    RunToolkitFor(50);
    DoubleClickFieldAt(5);
    EXPECT_EQ(Selected(), "north");
    EXPECT_TRUE(WaitFor("the word in the desktop's selection", [] {
        return PrimarySelection() == "north";
    })) << PrimarySelection();
    SelectElsewhere("south", false);
    Press('v', wxMOD_CONTROL);
    // A paste reaches the field once the clipboard has answered.
    EXPECT_TRUE(WaitFor("the paste in the field", [&] { return Field() == "south east"; }))
        << Field();
}

// While the server has echo off, typed text (a password) never leaves the field but as the line
// sent: no primary selection, no copy or cut, and a selection shows nothing.
TEST_P(InputLineSelectionTest, HiddenTypingNeverLeavesTheField) {
    Receive(std::string("Password: ") + kDontEcho);
    ASSERT_EQ(Line()->hidden, 1);
    SelectElsewhere("before");
    SelectElsewhere("clipboard before", false);
    RunToolkitFor(100);
    const wxImage empty = ScreenImage(Line());

    sim.Text("secretpass");
    ASSERT_TRUE(WaitFor("the typing in the field", [&] { return Field() == "secretpass"; }));
    Press(WXK_HOME, wxMOD_SHIFT);
    ASSERT_EQ(Selected(), "secretpass");
    EXPECT_EQ(PrimarySelection(), "before");
    int changed = 0;
    EXPECT_TRUE(WaitFor("the field on screen as it was empty",
                        [&] { return (changed = PixelsChangedSince(empty)) == 0; }))
        << changed << " pixels changed";

    Press('x', wxMOD_CONTROL);
    EXPECT_EQ(Field(), "secretpass") << "nothing cut";
    Press(WXK_HOME, wxMOD_SHIFT);
    Press('c', wxMOD_CONTROL);
    DoubleClickFieldAt(10);
    EXPECT_FALSE(Selected().empty());
    EXPECT_EQ(ReadClipboard(), "clipboard before");
    EXPECT_EQ(PrimarySelection(), "before");
    EXPECT_EQ(PixelsChangedSince(empty), 0);

    // Dragged out of the field onto another program's field, the selection carries nothing.
    OtherProgram other;
    ASSERT_TRUE(
        WaitFor("the other window on screen", [&] { return other.frame()->IsShownOnScreen(); }));
    ASSERT_TRUE(ActivateLikeThePlayer(frame));
    Press(WXK_END);
    Press(WXK_HOME, wxMOD_SHIFT);
    ASSERT_EQ(Selected(), "secretpass");
    sim.MouseMove(Line()->ClientToScreen(wxPoint(10, 8)));
    RunToolkitFor(30);
    sim.MouseDown();
    const wxPoint from = Line()->ClientToScreen(wxPoint(10, 8));
    const wxPoint to = other.field->GetScreenRect().GetPosition() + wxPoint(10, 10);
    for (int step = 1; step <= 20; ++step) {
        sim.MouseMove(from + (to - from) * step / 20);
        RunToolkitFor(20);
    }
    sim.MouseUp();
    RunToolkitFor(300);
    EXPECT_EQ(other.field->GetValue().ToStdString(), "");
    EXPECT_EQ(Field(), "secretpass");

    ASSERT_TRUE(ActivateLikeThePlayer(frame));
    Press(WXK_END);
    Press(WXK_RETURN);
    EXPECT_TRUE(Queues("secretpass\n")) << Queued();
    EXPECT_EQ(Field(), "");
}

// A password typed while the server hides typing stays in the field alone: stepping through the
// history away from it keeps no copy that Up or Down could bring back, shown, once echo is on.
TEST_P(InputLineSelectionTest, PasswordIsKeptNowhereButTheField) {
    TypeLine("hero");
    Receive(std::string("Password: ") + kDontEcho);
    ASSERT_EQ(Line()->hidden, 1);

    // The player steps up to the name and back down: the history still steps while hidden.
    sim.Text("secretpass");
    Press(WXK_UP);
    EXPECT_EQ(Field(), "hero");
    Press(WXK_ESCAPE);
    EXPECT_EQ(Field(), "");
    sim.Text("secretpass");
    Press(WXK_RETURN);
    ASSERT_TRUE(Queues("hero\nsecretpass\n")) << Queued();

    // Still on the name: Down to the edit line, typing, Down to the blank line below it, and
    // back up to the edit line.
    sim.Text("otherpass");
    Press(WXK_DOWN);
    EXPECT_EQ(Field(), "");
    sim.Text("otherpass");
    Press(WXK_DOWN);
    EXPECT_EQ(Field(), "");
    Press(WXK_UP);
    EXPECT_EQ(Field(), "") << "the edit line comes back empty";
    Press(WXK_UP);
    EXPECT_EQ(Field(), "hero");

    Receive(kDoEcho);
    ASSERT_EQ(Line()->hidden, 0);
    for (int key : {WXK_DOWN, WXK_DOWN, WXK_UP, WXK_UP}) {
        Press(key);
        EXPECT_EQ(Field().find("pass"), std::string::npos) << "a password in the field";
        Press(WXK_HOME, wxMOD_SHIFT);
        RunToolkitFor(50);
        EXPECT_EQ(PrimarySelection().find("pass"), std::string::npos) << PrimarySelection();
        Press(WXK_END);
    }
    Press(WXK_DOWN);
    Press(WXK_RETURN);
    Press(WXK_UP);
    Press(WXK_RETURN);
    EXPECT_TRUE(Queues("hero\nsecretpass\n\nhero\n")) << Queued();
}

// Left and Right with a selection collapse it to its start or end, as in any text field, also on
// the last command kept selected; only a bare caret at the edge stays where it is.
TEST_P(InputLineSelectionTest, LeftAndRightEndASelection) {
    sim.Text("abc");
    Press(WXK_HOME, wxMOD_SHIFT);
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    TypeLine("x");
    EXPECT_TRUE(Queues("xabc\n")) << Queued();

    sim.Text("abc");
    Press(WXK_HOME);
    Press(WXK_END, wxMOD_SHIFT);
    Press(WXK_RIGHT);
    Press(WXK_RIGHT);
    TypeLine("y");
    EXPECT_TRUE(Queues("xabc\nabcy\n")) << Queued();

    current_profile->cmd_pushthrough = 1;
    TypeLine("look");
    ASSERT_EQ(Selected(), "look");
    Press(WXK_LEFT);
    TypeLine("x");
    EXPECT_TRUE(Queues("xabc\nabcy\nlook\nxlook\n")) << Queued();
    ASSERT_EQ(Selected(), "xlook");
    Press(WXK_RIGHT);
    TypeLine("y");
    EXPECT_TRUE(Queues("xabc\nabcy\nlook\nxlook\nxlooky\n")) << Queued();
}

INSTANTIATE_TEST_SUITE_P(Desktop, InputLineSelectionTest, testing::Bool(), DesktopName);

}  // namespace
