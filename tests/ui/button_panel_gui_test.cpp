// The button panel and its command buttons: captions, commands, state colours, tooltips, the
// tags that program the user buttons, layout, and what a click runs.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ui/main_frame_fixture.h"
#include "ui/button_panel.h"

namespace {

// Indices into direction_buttons: the compass buttons in row order with the exits button in the
// middle, then up and down.
constexpr int kNW = 0, kN = 1, kNE = 2, kW = 3, kExits = 4, kE = 5, kSW = 6, kS = 7, kSE = 8;
constexpr int kUp = 9, kDn = 10;

// Lower-case #rrggbb, so the colour checks compare plain strings.
std::string Hex(const wxColour& colour) {
    return colour.GetAsString(wxC2S_HTML_SYNTAX).Lower().ToStdString();
}

std::string Caption(const wxButton& button) { return button.GetLabel().ToStdString(); }

// The tooltip text the toolkit would show, "" when there is none.
std::string ShownTip(const wxWindow& window) {
    const wxToolTip* tip = window.GetToolTip();
    return tip ? tip->GetTip().ToStdString() : std::string();
}

enum class Look { kInactive, kActiveUnlit, kActiveLit };

void ExpectLook(const CommandButton& button, Look look, const std::string& what) {
    // Background then foreground, one row per Look in enum order: inactive buttons show grey text
    // on near-black whether lit or not, active ones dim yellow text, turning bright yellow on a
    // lighter grey when lit.
    static const char* const kColours[][2] = {
        {"#202020", "#606060"}, {"#303030", "#a0a000"}, {"#808080", "#ffff00"}};
    const auto& want = kColours[static_cast<int>(look)];
    EXPECT_EQ(Hex(button.GetBackgroundColour()), want[0]) << what;
    EXPECT_EQ(Hex(button.GetForegroundColour()), want[1]) << what;
}

// A panel in a plain hidden frame; nothing here reaches the main window.
class ButtonPanelTest : public testing::Test {
protected:
    // A fresh hidden frame for each test, so tags and tooltip settings never carry over; the panel
    // is its child and is destroyed with it.
    void SetUp() override {
        host = new wxFrame(nullptr, wxID_ANY, "buttons");
        panel = new ButtonPanel(host, wxID_ANY);
    }
    void TearDown() override {
        // wxToolTip::Enable is toolkit-wide, so it is switched back on in case a test left
        // tooltips off.
        wxToolTip::Enable(true);
        host->Destroy();
    }
    // 1-based, as the b1 to b12 tag names count.
    CommandButton& User(int n) { return panel->user_buttons[n - 1]; }

    wxFrame* host = nullptr;
    ButtonPanel* panel = nullptr;
};

TEST_F(ButtonPanelTest, StartsWithUnusedInactiveButtonsAndNarrow) {
    for (int i = 0; i < kDirectionButtons + kUserButtons; ++i) {
        // Direction buttons first, then user buttons, so i covers each button once.
        const CommandButton& b = i < kDirectionButtons ? panel->direction_buttons[i]
                                                       : panel->user_buttons[i - kDirectionButtons];
        const std::string what = "button " + std::to_string(i);
        EXPECT_EQ(Caption(b), "UNUSED") << what;
        EXPECT_STREQ(b.label, "") << what;
        EXPECT_STREQ(b.command, "") << what;
        EXPECT_FALSE(b.active) << what;
        // Lit from the start, yet the look is inactive: an inactive button shows the same colours
        // lit or not.
        EXPECT_TRUE(b.lit) << what;
        EXPECT_TRUE(b.tips_enabled) << what;
        EXPECT_TRUE(b.tip.empty()) << what;
        EXPECT_EQ(b.GetParent(), panel) << what;
        EXPECT_EQ(b.GetName(), "button") << what;
        ExpectLook(b, Look::kInactive, what);
    }
    EXPECT_EQ(panel->wide, 0);
    // The width follows wide alone: 90 narrow, 190 wide, the sizes the layout tests use for each
    // arrangement.
    EXPECT_EQ(panel->GetPanelWidth(), 90);
    panel->wide = 1;
    EXPECT_EQ(panel->GetPanelWidth(), 190);
    EXPECT_EQ(panel->GetName(), "panel");
    EXPECT_EQ(panel->GetBackgroundColour(), *wxBLACK);
}

TEST_F(ButtonPanelTest, DirectionButtonsGetCaptionsCommandsAndOnlyExitsLit) {
    panel->InitDirectionButtons();
    const char* const expected[kDirectionButtons][2] = {
        {"NW", "nwest"}, {"N", "north"}, {"NE", "neast"}, {"W", "west"},
        {"?", "exits"},  {"E", "east"},  {"SW", "swest"}, {"S", "south"},
        {"SE", "seast"}, {"Up", "up"},   {"Dn", "down"}};
    for (int i = 0; i < kDirectionButtons; ++i) {
        const CommandButton& b = panel->direction_buttons[i];
        EXPECT_EQ(Caption(b), expected[i][0]);
        EXPECT_STREQ(b.label, expected[i][0]);
        EXPECT_STREQ(b.command, expected[i][1]);
        EXPECT_FALSE(b.active) << expected[i][0];
        // Only ?, which sends exits, starts lit; the others wait for an exit mask.
        EXPECT_EQ(b.lit, i == kExits) << expected[i][0];
        ExpectLook(b, Look::kInactive, expected[i][0]);
    }
    panel->EnableDirections();
    // Enabling makes them active without changing lit, which picks the bright or the dim yellow.
    ExpectLook(panel->direction_buttons[kExits], Look::kActiveLit, "?");
    ExpectLook(panel->direction_buttons[kN], Look::kActiveUnlit, "N");
    panel->DisableDirections();
    for (const CommandButton& b : panel->direction_buttons) EXPECT_FALSE(b.active);
}

TEST_F(ButtonPanelTest, ExitMaskLightsItsDirectionsOnly) {
    panel->InitDirectionButtons();
    panel->EnableDirections();
    struct Case {
        const char* name;
        int mask;
        std::vector<int> lit;
    };
    // Bits 0 and 1 light N and NE, bits 5 to 7 light NW, W and SW between them, bits 8 and 9 up
    // and down, and bits above 0x3ff nothing; ? stays lit whatever the mask. The cases run in turn
    // on one panel, so each mask must also put out what the last one lit.
    const Case cases[] = {
        {"north and north-east", 0x3, {kN, kNE, kExits}},
        {"every exit", 0x3ff, {kNW, kN, kNE, kW, kExits, kE, kSW, kS, kSE, kUp, kDn}},
        {"one bit each", 0x80 | 0x40 | 0x20, {kNW, kW, kSW, kExits}},
        {"up and down", 0x300, {kUp, kDn, kExits}},
        {"bits above down only", ~0x3ff, {kExits}},
        {"none", 0, {kExits}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->SetExits(c.mask);
        for (int i = 0; i < kDirectionButtons; ++i) {
            const bool want = std::find(c.lit.begin(), c.lit.end(), i) != c.lit.end();
            EXPECT_EQ(panel->direction_buttons[i].lit, want)
                << Caption(panel->direction_buttons[i]);
            ExpectLook(panel->direction_buttons[i], want ? Look::kActiveLit : Look::kActiveUnlit,
                       Caption(panel->direction_buttons[i]));
        }
    }
}

TEST_F(ButtonPanelTest, ColoursFollowActiveAndLit) {
    struct Case {
        bool active;
        int lit;
        Look look;
    };
    const Case cases[] = {{true, 1, Look::kActiveLit},
                          {true, 0, Look::kActiveUnlit},
                          {false, 1, Look::kInactive},
                          {false, 0, Look::kInactive}};
    // One user button goes through every pair in turn, so each case also checks that the last
    // pair's colours are replaced.
    CommandButton& b = User(3);
    for (const Case& c : cases) {
        b.Set("x", "x", c.active);
        b.SetLit(c.lit);
        ExpectLook(
            b, c.look,
            std::string("active ") + (c.active ? "1" : "0") + " lit " + std::to_string(c.lit));
    }
    b.Set("x", "x", true);
    b.SetLit(1);
    // Deactivate keeps lit: Activate alone brings the lit colours back.
    b.Deactivate();
    ExpectLook(b, Look::kInactive, "deactivated");
    b.Activate();
    ExpectLook(b, Look::kActiveLit, "activated again keeps lit");
}

TEST_F(ButtonPanelTest, UserButtonTagBodies) {
    const std::string forty(40, 'x');
    const std::string thirty_two(32, 'x');
    struct Case {
        const char* name;
        std::string body;
        std::string caption;
        std::string command;
        bool active;
        bool lit;
    };
    // A body is caption, newline, command: the first newline splits them and any later ones stay
    // in the command, and each part is cut to 32 characters. Without a command the button is
    // inactive and unlit, and its caption is empty rather than UNUSED, even when a label was
    // given.
    const Case cases[] = {
        {"label and command", "Look\nlook", "Look", "look", true, true},
        {"label alone", "Look", "", "", false, false},
        {"label and a bare newline", "Look\n", "", "", false, false},
        {"command alone", "\nlook", "", "look", true, true},
        {"command keeps its newlines", "Go\nn\ns", "Go", "n\ns", true, true},
        {"long label cut", forty + "\nlook", thirty_two, "look", true, true},
        {"long command cut", "L\n" + forty, "L", thirty_two, true, true},
        {"empty body", "", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Primed with caption, command and tip each time, so every case shows the tag replacing
        // all three.
        User(5).Set("old", "old", true);
        User(5).SetTip("old tip");
        panel->SetUserButtonFromTag("b5", c.body.c_str());
        const CommandButton& b = User(5);
        EXPECT_EQ(Caption(b), c.caption);
        EXPECT_EQ(b.label, c.caption);
        EXPECT_EQ(b.command, c.command);
        EXPECT_EQ(b.active, c.active);
        EXPECT_EQ(b.lit, c.lit);
        EXPECT_TRUE(b.tip.empty());
        ExpectLook(b, c.active ? Look::kActiveLit : Look::kInactive, c.name);
        // Only b5 may change.
        for (int n = 1; n <= kUserButtons; ++n) {
            if (n == 5) continue;
            EXPECT_EQ(Caption(User(n)), "UNUSED") << "b" << n;
        }
    }
}

TEST_F(ButtonPanelTest, TagNamesThatDoNotAddressAButtonChangeNothing) {
    // Beyond 12, zero, negative, not a number, too long for any integer and no number at all: none
    // may address a button, either as a button tag or with the t that makes it a tooltip tag.
    for (const char* name : {"b13", "b12345", "b0", "b-1", "bx", "b99999999999999999999", "b"}) {
        panel->SetUserButtonFromTag(name, "Look\nlook");
        panel->SetUserButtonFromTag((std::string(name) + "t").c_str(), "tip");
        for (int n = 1; n <= kUserButtons; ++n) {
            EXPECT_EQ(Caption(User(n)), "UNUSED") << name << " b" << n;
            EXPECT_TRUE(User(n).tip.empty()) << name << " b" << n;
        }
    }
    // The t suffix on a valid number sets the text kept in tip and the toolkit's tooltip.
    panel->SetUserButtonFromTag("b12t", "twelve");
    EXPECT_EQ(User(12).tip, "twelve");
    EXPECT_EQ(ShownTip(User(12)), "twelve");
    panel->SetUserButtonFromTag("b03", "Three\nthree");  // leading zero still means b3
    EXPECT_EQ(Caption(User(3)), "Three");
}

TEST_F(ButtonPanelTest, TooltipMustFollowItsButton) {
    // A tooltip tag before its button's tag is lost: the button tag clears it from tip and from
    // the toolkit.
    panel->SetUserButtonFromTag("b5t", "early");
    EXPECT_EQ(ShownTip(User(5)), "early");
    panel->SetUserButtonFromTag("b5", "Look\nlook");
    EXPECT_TRUE(User(5).tip.empty()) << "setting the button drops an earlier tooltip";
    EXPECT_EQ(ShownTip(User(5)), "");
    panel->SetUserButtonFromTag("b5t", "Looks around");
    EXPECT_EQ(User(5).tip, "Looks around");
    EXPECT_EQ(ShownTip(User(5)), "Looks around");
    EXPECT_EQ(Caption(User(5)), "Look") << "a tooltip tag leaves the caption alone";
    EXPECT_STREQ(User(5).command, "look");
}

TEST_F(ButtonPanelTest, TooltipsSwitchedOffKeepTheirTexts) {
    panel->SetToolTipsEnabled(false);
    panel->SetUserButtonFromTag("b5t", "kept");
    EXPECT_EQ(User(5).tip, "kept");
    // Switched off, the text is kept but no tooltip is attached; switching on attaches it again.
    EXPECT_EQ(ShownTip(User(5)), "");
    for (const CommandButton& b : panel->direction_buttons) EXPECT_FALSE(b.tips_enabled);
    for (const CommandButton& b : panel->user_buttons) EXPECT_FALSE(b.tips_enabled);

    panel->SetToolTipsEnabled(true);
    EXPECT_EQ(ShownTip(User(5)), "kept");
    // An empty text shows no tooltip in either state.
    EXPECT_EQ(User(6).GetToolTip(), nullptr);
    panel->SetToolTipsEnabled(false);
    EXPECT_EQ(User(6).GetToolTip(), nullptr);
    // Switching off also detaches a tooltip attached while they were on.
    EXPECT_EQ(User(5).GetToolTip(), nullptr);
}

TEST_F(ButtonPanelTest, OfflineButtonsAfterResetAndClear) {
    panel->SetUserButtonFromTag("b2", "Kill\nkill");
    panel->SetUserButtonFromTag("b2t", "fight");
    // The reset must drop the b2 button and tooltip set just before; the offline set fills only b1
    // and b12.
    panel->ResetUserButtons();
    panel->ShowOfflineButtons();

    const CommandButton& connect = User(1);
    EXPECT_EQ(Caption(connect), "Connect");
    EXPECT_STREQ(connect.command, "connect");
    EXPECT_TRUE(connect.active);
    EXPECT_TRUE(connect.lit);
    ExpectLook(connect, Look::kActiveLit, "Connect");
    EXPECT_EQ(ShownTip(connect),
              "You are currently not connected to the game\nserver.  To connect, press this "
              "button or\ntype 'connect' into the command window.");
    const CommandButton& quit = User(12);
    EXPECT_EQ(Caption(quit), "Quit");
    EXPECT_STREQ(quit.command, "quit");
    EXPECT_TRUE(quit.active);
    EXPECT_TRUE(quit.lit);
    EXPECT_EQ(ShownTip(quit),
              "You are currently not connected to the game\nserver.  To exit this program, you "
              "can press this\nbutton or type 'quit' into the command window.");
    for (int n = 2; n <= 11; ++n) {
        EXPECT_EQ(Caption(User(n)), "UNUSED") << "b" << n;
        EXPECT_STREQ(User(n).command, "") << "b" << n;
        EXPECT_FALSE(User(n).active) << "b" << n;
        EXPECT_TRUE(User(n).tip.empty()) << "b" << n;
    }

    // Clearing empties b1 and b12 too and detaches their tooltips.
    panel->ClearUserButtons();
    for (int n = 1; n <= kUserButtons; ++n) {
        EXPECT_EQ(Caption(User(n)), "UNUSED") << "b" << n;
        EXPECT_FALSE(User(n).active) << "b" << n;
        EXPECT_TRUE(User(n).tip.empty()) << "b" << n;
        EXPECT_EQ(User(n).GetToolTip(), nullptr) << "b" << n;
    }
}

TEST_F(ButtonPanelTest, SizeEventPlacesTheButtons) {
    panel->SetSize(0, 0, 90, 300);
    // Narrow, the cells are placed as computed, b12 included although it lies below the 300-pixel
    // panel.
    panel->LayoutButtons();
    EXPECT_EQ(panel->user_buttons[11].GetRect(), wxRect(0, 460, 90, 30));
    EXPECT_EQ(panel->direction_buttons[kDn].GetRect(), wxRect(0, 0, 45, 30));
    EXPECT_EQ(panel->direction_buttons[kSE].GetRect(), wxRect(60, 90, 30, 30));

    panel->wide = 1;
    panel->SetSize(0, 0, 196, 600);
    // The same wide case as the layout test, cell 31, but reached through a size event as a resize
    // delivers it, so the panel's size handling must lay the buttons out.
    wxSizeEvent event(wxSize(196, 600), panel->GetId());
    event.SetEventObject(panel);
    panel->ProcessWindowEvent(event);
    // The expected rects are those for 196 by 600, so they hold only at that client size.
    ASSERT_EQ(panel->GetClientSize(), wxSize(196, 600));
    EXPECT_EQ(panel->direction_buttons[kDn].GetRect(), wxRect(0, 0, 46, 31));
    EXPECT_EQ(panel->direction_buttons[kUp].GetRect(), wxRect(47, 0, 46, 31));
    EXPECT_EQ(panel->direction_buttons[kW].GetRect(), wxRect(0, 62, 31, 31));
    // 103 = 196 - 93: b1 tops a 93-pixel column flush with the right edge.
    EXPECT_EQ(panel->user_buttons[0].GetRect(), wxRect(103, 0, 93, 31));
}

// Clicks go through the real main window's command dispatcher.
class CommandButtonClickTest : public MainFrameTest {
protected:
    // Sends the button event through the button, from where it propagates up to the main window as
    // a click's would, without the display server.
    void Click(CommandButton& button) {
        wxCommandEvent event(wxEVT_BUTTON, button.GetId());
        event.SetEventObject(&button);
        button.ProcessWindowEvent(event);
    }
    CommandButton& User(int n) { return frame->button_panel->user_buttons[n - 1]; }
};

TEST_F(CommandButtonClickTest, ActiveButtonSendsItsCommandWhileConnected) {
    FakeConnection();
    frame->button_panel->SetUserButtonFromTag("b5", "Go\nn\ns");
    Click(User(5));
    // The command goes out as it stands with one newline added: n\ns queues n\ns followed by a
    // newline.
    EXPECT_EQ(Queued(), "n\ns\n");

    // Empties the queue so the next check sees only what the inactive click sends.
    net_buffers_clear();
    frame->button_panel->SetUserButtonFromTag("b5", "Look");  // inactive now
    Click(User(5));
    EXPECT_EQ(Queued(), "");

    // Direction buttons send once set up and enabled: NE sends neast.
    frame->button_panel->InitDirectionButtons();
    frame->button_panel->EnableDirections();
    Click(frame->button_panel->direction_buttons[kNE]);
    EXPECT_EQ(Queued(), "neast\n");
}

TEST_F(CommandButtonClickTest, OfflineQuitButtonStartsTheQuit) {
    frame->button_panel->ResetUserButtons();
    frame->button_panel->ShowOfflineButtons();
    // Clicking an inactive button leaves quit_countdown at 0; the offline Quit button sets it to
    // 5.
    Click(User(2));  // UNUSED, inactive
    EXPECT_EQ(quit_countdown, 0);
    Click(User(12));
    EXPECT_EQ(quit_countdown, 5);
}

}  // namespace
