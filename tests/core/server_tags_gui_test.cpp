// The tag dispatcher against the real frame: which names reach which receiver, the dirs exit mask,
// when the gauges repaint, and the identifier tag.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "automap/automap_window.h"
#include "core/client_id.h"
#include "tests/support/gui_test_support.h"
#include "ui/button_panel.h"
#include "ui/main_frame.h"

namespace {

// One row per user button: its label and tooltip text.
using UserButtons = std::array<std::string, kUserButtons * 2>;

// Snapshots every user button as a flat array, with the label at 2*i and the tooltip at 2*i+1, so
// that one equality check compares all buttons at once.
UserButtons ReadUserButtons(MainFrame* frame) {
    UserButtons state;
    for (int i = 0; i < kUserButtons; ++i) {
        const CommandButton& button = frame->button_panel->user_buttons[i];
        state[2 * i] = button.label;
        wxCharBuffer tip = button.tip.To8BitData();
        // A tooltip whose 8-bit buffer is null is recorded as an empty string, so the comparison
        // still works.
        state[2 * i + 1] = tip.data() ? tip.data() : "";
    }
    return state;
}

class ServerTagsTest : public testing::Test {
protected:
    void SetUp() override {
        // Set before the frame is built, as the settings fixture does, so that no tick tries to
        // reach a server.
        network_started = 1;
        frame = CreateTestFrame();
    }
    void TearDown() override {
        // Restores the saver that UuidTag swaps for a counting lambda; saved_saver was captured
        // when the fixture was constructed, before SetUp ran.
        client_id_saver = saved_saver;
        DestroyTestFrame();
    }

    // The length comes from strlen, so a body here cannot carry zero bytes.
    void Tag(const char* name, const char* body) {
        frame->OnServerTag(name, body, static_cast<int>(strlen(body)));
    }

    MainFrame* frame = nullptr;
    void (*saved_saver)() = client_id_saver;
};

// Each case starts from a reset frame, so logged_in, hp and the buttons are checked against those
// starting values.
struct NameCase {
    const char* name;
    const char* body;
    int logged_in;      // expected afterwards, starting from 0
    int hp;             // expected current hit points, starting from -1
    int button;         // user button index that changes, or -1 for none
    const char* label;  // its expected label, or null when only the tooltip changes
    const char* tip;    // its expected tooltip text, or null when not checked
};

// Tag names are case-sensitive and take no suffix. Button numbers 1 to 12 map to indices 0 to 11,
// so "b03" and "b3" both reach index 2. Zero, negative, non-numeric, too-large and overflowing
// numbers reach no button.
TEST_F(ServerTagsTest, NamesAreMatchedExactly) {
    const NameCase cases[] = {
        {"login", "", 1, -1, -1, nullptr, nullptr},
        {"Login", "", 0, -1, -1, nullptr, nullptr},
        {"hp", "7 8 9 10 11 12", 0, 7, -1, nullptr, nullptr},
        {"HP", "7 8 9 10 11 12", 0, -1, -1, nullptr, nullptr},
        {"hpx", "7 8 9 10 11 12", 0, -1, -1, nullptr, nullptr},
        {"b3", "Three\nthree", 0, -1, 2, "Three", nullptr},
        {"b03", "Oh three\nthree", 0, -1, 2, "Oh three", nullptr},
        {"b12", "Twelve\ntwelve", 0, -1, 11, "Twelve", nullptr},
        {"b3t", "a tip", 0, -1, 2, nullptr, "a tip"},
        {"b0", "Zero\nzero", 0, -1, -1, nullptr, nullptr},
        {"bx", "Ex\nex", 0, -1, -1, nullptr, nullptr},
        {"b-1", "Minus\nminus", 0, -1, -1, nullptr, nullptr},
        {"b13", "Thirteen\nthirteen", 0, -1, -1, nullptr, nullptr},
        {"b99999999999999999999", "Huge\nhuge", 0, -1, -1, nullptr, nullptr},
        {"", "anything", 0, -1, -1, nullptr, nullptr},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        frame->logged_in = 0;
        frame->vitals_bar.ResetValues();
        frame->button_panel->ResetUserButtons();
        // The expected state is the reset snapshot with only the one named slot overridden, so any
        // other button changing fails the check.
        UserButtons expected = ReadUserButtons(frame);
        if (c.button >= 0 && c.label) expected[2 * c.button] = c.label;
        if (c.button >= 0 && c.tip) expected[2 * c.button + 1] = c.tip;

        Tag(c.name, c.body);

        EXPECT_EQ(frame->logged_in, c.logged_in);
        EXPECT_EQ(frame->vitals_bar.hp, c.hp);
        EXPECT_EQ(ReadUserButtons(frame), expected);
    }
}

TEST_F(ServerTagsTest, BclearEmptiesUserButtons) {
    // Sets one button first, so that at least one button differs from the cleared state.
    Tag("b5", "Look\nlook");
    // The body of bclear is ignored.
    Tag("bclear", "ignored");
    for (const CommandButton& button : frame->button_panel->user_buttons) {
        EXPECT_STREQ(button.label, "UNUSED");
        EXPECT_FALSE(button.active);
    }
}

TEST_F(ServerTagsTest, AreaNameAndMapReachTheAutomap) {
    // The body reaches the automap verbatim, and an empty body clears the name.
    Tag("areaname", "The Old Road");
    EXPECT_EQ(frame->automap->area_name, "The Old Road");
    Tag("areaname", "");
    EXPECT_EQ(frame->automap->area_name, "");
}

// The exit bit of each direction button, in panel order; "?" (index 4) has none.
constexpr int kExitBits[kDirectionButtons] = {0x80, 0x1,  0x2, 0x40,  0,    0x4,
                                              0x20, 0x10, 0x8, 0x100, 0x200};
// The OR of every entry in kExitBits: ten exit bits.
constexpr int kAllExits = 0x3ff;

struct DirsCase {
    const char* name;
    const char* body;
    bool active;  // starting inactive with every exit lit
    int lit;      // exits expected lit afterwards
};

// Only a first word of "on", in any case, activates the buttons; an empty body or a lone word
// leaves the mask as it was. Going by the expectations, a second word is read as two digits
// counted from 'A', high digit first. For example, "CA" gives 2*32+0 = 0x40, and "``" gives
// 31*32+31 = 0x3ff.
TEST_F(ServerTagsTest, DirsSwitchesAndSetsExitMask) {
    const DirsCase cases[] = {
        {"on with north", "on AB", true, 0x1},
        {"off leaves mask", "off", false, kAllExits},
        {"mask alone is first word", "AB", false, kAllExits},
        {"other switch word still sets mask", "x AB", false, 0x1},
        {"case ignored, high digit", "ON   CA extra", true, 0x40},
        {"down only", "Off QA", false, 0x200},
        {"up and the western side", "on PA", true, 0x100 | 0x80 | 0x40 | 0x20},
        {"all ten", "on ``", true, kAllExits},
        // A one-character word: its terminator is the low digit, giving the mask ~64.
        {"one character word", "on A", true, kAllExits & ~0x40},
        {"empty body", "", false, kAllExits},
    };
    ButtonPanel* panel = frame->button_panel;
    for (const DirsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with every exit lit and the buttons inactive, so each expectation is
        // relative to that state.
        panel->SetExits(kAllExits);
        panel->DisableDirections();

        Tag("dirs", c.body);

        for (int i = 0; i < kDirectionButtons; ++i) {
            SCOPED_TRACE(i);
            const CommandButton& button = panel->direction_buttons[i];
            EXPECT_EQ(button.active, c.active);
            // The "?" button has no exit bit, so only its active state is checked.
            if (kExitBits[i] != 0) {
                EXPECT_EQ(button.lit, (c.lit & kExitBits[i]) != 0);
            }
        }
    }
}

// Counts paints of one window; the frame must be shown for a repaint to happen at all.
class PaintCounter : public wxEvtHandler {
public:
    // Only read by the test; it grows once per paint event that reaches the bar.
    int paints = 0;

private:
    // Returning false lets the paint event go on to the bar's own handler, so the bar still draws.
    bool TryBefore(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT) ++paints;
        return false;
    }
};

struct HpStep {
    const char* name;
    const char* body;
    // In the order hp, hp_max, mana, mana_max, moves, moves_max. Steps are not reset, so each step
    // starts from the previous step's values.
    std::array<int, 6> values;
    bool repaints;
};

TEST_F(ServerTagsTest, HpStoresWhatItReadsAndRepaintsOnlyOnCompleteChange) {
    frame->Show();
    VitalsBar& bar = frame->vitals_bar;
    ASSERT_TRUE(WaitFor("vitals bar on screen", [&] { return bar.IsShownOnScreen(); }));
    PaintCounter counter;
    // The counter is a local, so it must be popped (see below) before it goes out of scope.
    bar.PushEventHandler(&counter);
    // Let the first exposure paint before counting.
    bar.Redraw();
    // The result is not asserted, so a missing first paint does not stop the test.
    WaitFor("first paint", [&] { return counter.paints > 0; });

    // Up to six words split on spaces, tabs or line feeds are stored. Non-numbers become 0, and
    // out-of-range values clamp to the int limits. A repaint happens only when all six words are
    // present and some value differs.
    const HpStep steps[] = {
        {"complete change", "10 20 30 40 50 60", {10, 20, 30, 40, 50, 60}, true},
        {"same values again", "10 20 30 40 50 60", {10, 20, 30, 40, 50, 60}, false},
        {"two values only", "5 10", {5, 10, 30, 40, 50, 60}, false},
        {"empty body", "", {0, 10, 30, 40, 50, 60}, false},
        {"words after sixth ignored", "1 2 3 4 5 6 7", {1, 2, 3, 4, 5, 6}, true},
        {"line feeds and tabs", "1\n2\t3 4  5\n6", {1, 2, 3, 4, 5, 6}, false},
        {"only the movement maximum changes", "1 2 3 4 5 7", {1, 2, 3, 4, 5, 7}, true},
        {"non-numbers read as 0", "x 2 3 4 5 6", {0, 2, 3, 4, 5, 6}, true},
        {"out of range clamps",
         "99999999999 -99999999999 3 4 5 6",
         {2147483647, -2147483647 - 1, 3, 4, 5, 6},
         true},
    };
    for (const HpStep& step : steps) {
        SCOPED_TRACE(step.name);
        int before = counter.paints;
        frame->OnHpTag(step.body);
        // Redraw repaints at once; nothing else may run in between.
        std::array<int, 6> values = {bar.hp,       bar.hp_max, bar.mana,
                                     bar.mana_max, bar.moves,  bar.moves_max};
        EXPECT_EQ(values, step.values);
        EXPECT_EQ(counter.paints > before, step.repaints);
    }
    bar.PopEventHandler();
    frame->Hide();
}

TEST_F(ServerTagsTest, UuidTag) {
    // Static so that a capture-less lambda, convertible to the plain function pointer
    // client_id_saver, can count saves.
    static int saves;
    // Reset explicitly because the static keeps its value across repeated runs.
    saves = 0;
    client_id_saver = [] { ++saves; };

    // Only the first 32 characters are kept, and the saver runs once.
    Tag("uuid", "0123456789abcdef0123456789abcdefEXTRA");
    EXPECT_STREQ(client_id, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(saves, 1);

    // An empty body gives a 32-character "DFLT" identifier without calling the saver.
    Tag("uuid", "");
    EXPECT_EQ(strncmp(client_id, "DFLT", 4), 0);
    EXPECT_EQ(strlen(client_id), 32u);
    EXPECT_EQ(saves, 1);
}

}  // namespace
