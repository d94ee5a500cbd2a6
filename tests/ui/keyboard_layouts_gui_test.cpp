// Keyboards beyond US English, with the layout switched on the test's display and the keys
// pressed through the display server as a player of that layout presses them: what AltGr types
// is text and never a shortcut, and the Ctrl shortcuts stay on their keys under a layout of
// another script, as the toolkit's own shortcuts do. What is checked is what the server would
// receive, the field, and the settings the shortcuts change.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/profile.h"
#include "tests/support/keyboard_layout.h"
#include "tests/ui/on_screen_frame_fixture.h"
#include "ui/input_line.h"

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gdk/gdkkeysyms.h>

namespace {

// A break empties the send queue first: what waits to leave is dropped with it.
const std::string kBreak = "\x03\n";

// Everything a stray shortcut could change.
struct State {
    int automap_display, button_display, hp_display, automap_size, input_height, font_size;
    std::string field, queued;

    bool operator==(const State& o) const {
        return automap_display == o.automap_display && button_display == o.button_display &&
               hp_display == o.hp_display && automap_size == o.automap_size &&
               input_height == o.input_height && font_size == o.font_size && field == o.field &&
               queued == o.queued;
    }
};

std::ostream& operator<<(std::ostream& out, const State& s) {
    return out << "map " << s.automap_display << ", buttons " << s.button_display << ", gauges "
               << s.hp_display << ", cell " << s.automap_size << ", input " << s.input_height
               << ", font " << s.font_size << ", field \"" << s.field << "\", queued \"" << s.queued
               << "\"";
}

class KeyboardLayoutTest : public OnScreenFrameTest {
protected:
    void SetUp() override {
        OnScreenFrameTest::SetUp();
        if (HasFatalFailure()) return;
        FakeConnection();
        Receive(";slogin;;elogin;");
        // The keys by their place, named as a US keyboard names them, read while the display
        // still has its start-up layout.
        for (const char* key = "abcdkp[]"; *key != '\0'; ++key) us_key_[*key] = KeyCodeGiving(*key);
        ctrl_ = KeyCodeGiving(GDK_KEY_Control_L);
        right_alt_ = KeyCodeGiving(GDK_KEY_Alt_R);
        return_ = KeyCodeGiving(GDK_KEY_Return);
        f1_ = KeyCodeGiving(GDK_KEY_F1);
        for (const auto& key : us_key_) ASSERT_NE(key.second, 0) << key.first;
        ASSERT_NE(ctrl_, 0);
        ASSERT_NE(right_alt_, 0);
    }

    State Now() const {
        const Profile* p = current_profile;
        return State{p->automap_display, p->button_display, p->hp_display, p->automap_size,
                     p->input_height,    shared_font_size,  Field(),       Queued()};
    }

    std::string Field() const { return frame->input_line->GetValue().utf8_str().data(); }

    bool Becomes(const State& expected) {
        return WaitFor("the press handled", [&] { return Now() == expected; });
    }

    // Types the text as a player of the active layout does, each character with the keys the
    // layout gives it; the highest level used (2 and 3 take AltGr).
    int Type(const std::string& text) {
        int highest = 0;
        for (unsigned char c : text) {
            const int level = TypeWithActiveLayout(c);
            EXPECT_GE(level, 0) << "no key gives '" << c << "'";
            highest = std::max(highest, level);
        }
        return highest;
    }

    void PressReturn() { PressKeyCodes({return_}); }

    std::map<char, int> us_key_;
    int ctrl_ = 0;
    int right_alt_ = 0;
    int return_ = 0;
    int f1_ = 0;
};

class AltGrTest : public KeyboardLayoutTest, public testing::WithParamInterface<const char*> {};

// Brackets, braces, backslash, bar and tilde need AltGr on these keyboards: each line reaches the
// server whole, and no shortcut runs on the way.
TEST_P(AltGrTest, CharactersTypedWithAltGrAreText) {
    KeyboardLayout layout(GetParam());
    ASSERT_TRUE(layout.switched());
    const State start = Now();
    const char* const lines[] = {"say x[y]z", "say {a}~b", "say c\\d|e"};
    std::string sent;
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_GE(Type(line), 2) << "typed without AltGr: the layout did not ask for it";
        ASSERT_TRUE(WaitFor("the line in the field", [&] { return Field() == line; })) << Now();
        PressReturn();
        sent += std::string(line) + "\n";
        State expected = start;
        expected.queued = sent;
        EXPECT_TRUE(Becomes(expected)) << Now();
    }

    // AltGr with a function key names no modifier in the alias.
    PressKeyCodes({KeyCodeGiving(GDK_KEY_ISO_Level3_Shift), f1_});
    State expected = start;
    expected.queued = sent + "f01\n";
    EXPECT_TRUE(Becomes(expected)) << Now();
}

INSTANTIATE_TEST_SUITE_P(Layouts, AltGrTest, testing::Values("de", "fr"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// On the German keyboard AltGr with the key of C types a cent sign, which the line carries as its
// Latin-1 byte; Ctrl with the same key still breaks.
TEST_F(KeyboardLayoutTest, AltGrLetterIsTypedAndCtrlLetterStillBreaks) {
    KeyboardLayout layout("de");
    ASSERT_TRUE(layout.switched());
    const State start = Now();
    Type("pay 5");
    ASSERT_EQ(TypeWithActiveLayout(GDK_KEY_cent), 2);
    ASSERT_TRUE(WaitFor("the line in the field", [&] { return Field() == "pay 5\xc2\xa2"; }))
        << Now();
    PressReturn();
    State expected = start;
    expected.queued = "pay 5\xa2\n";
    EXPECT_TRUE(Becomes(expected)) << Now();

    Type("abc");
    PressKeyCodes({ctrl_, us_key_['c']});
    expected.queued = kBreak;
    EXPECT_TRUE(Becomes(expected)) << Now();
}

// The US keyboard's right Alt is Alt, not AltGr: Ctrl and Ctrl+Alt keep their shortcuts.
TEST_F(KeyboardLayoutTest, UsCtrlShortcutsStay) {
    KeyboardLayout layout("us");
    ASSERT_TRUE(layout.switched());
    State expected = Now();
    PressKeyCodes({ctrl_, us_key_['[']});
    expected.automap_size -= 2;
    EXPECT_TRUE(Becomes(expected)) << Now();
    PressKeyCodes({ctrl_, us_key_[']']});
    expected.automap_size += 2;
    EXPECT_TRUE(Becomes(expected)) << Now();
    for (bool with_alt : {false, true}) {
        SCOPED_TRACE(with_alt ? "Ctrl+Alt+C" : "Ctrl+C");
        frame->ProcessCommand("look");
        Type("abc");
        if (with_alt) {
            PressKeyCodes({ctrl_, right_alt_, us_key_['c']});
        } else {
            PressKeyCodes({ctrl_, us_key_['c']});
        }
        expected.queued = kBreak;
        EXPECT_TRUE(Becomes(expected)) << Now();
    }
    PressKeyCodes({right_alt_, f1_});
    expected.queued += "af01\n";
    EXPECT_TRUE(Becomes(expected)) << Now();
}

// A Latin layout's own letters beyond Latin-1 keep their keys: on the Croatian keyboard the key
// where US has [ types š, and Ctrl with it is no map shortcut.
TEST_F(KeyboardLayoutTest, LatinLettersOfALatinLayoutKeepTheirKeys) {
    KeyboardLayout layout("hr");
    ASSERT_TRUE(layout.switched());
    State expected = Now();
    PressKeyCodes({ctrl_, us_key_['[']});
    PressKeyCodes({us_key_['[']});
    expected.field = "\xc5\xa1";
    EXPECT_TRUE(Becomes(expected)) << Now();
}

class ShortcutKeysTest : public KeyboardLayoutTest,
                         public testing::WithParamInterface<const char*> {};

// Ctrl with a key works by the key's place whatever the layout gives it; without Ctrl the key
// still types the layout's character.
TEST_P(ShortcutKeysTest, CtrlShortcutsWorkByTheKey) {
    KeyboardLayout layout(GetParam());
    ASSERT_TRUE(layout.switched());
    const struct {
        const char* name;
        char key;  // named as on a US keyboard
        std::function<void(State*)> effect;
    } cases[] = {
        {"A toggles the map", 'a', [](State* s) { s->automap_display ^= 1; }},
        {"B toggles the buttons", 'b', [](State* s) { s->button_display ^= 1; }},
        {"P toggles the gauges", 'p', [](State* s) { s->hp_display ^= 1; }},
        {"C breaks", 'c', [](State* s) { s->field.clear(), s->queued = kBreak; }},
        {"K clears the field", 'k', [](State* s) { s->field.clear(); }},
        {"D breaks", 'd', [](State* s) { s->field.clear(), s->queued = kBreak; }},
        {"[ shrinks the map", '[', [](State* s) { s->automap_size -= 2; }},
        {"] grows the map", ']', [](State* s) { s->automap_size += 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->input_line->SetValue("north");
        frame->input_line->SetInsertionPointEnd();
        // A line waiting to leave, which a break drops.
        net_buffers_clear();
        frame->ProcessCommand("look");
        State expected = Now();
        c.effect(&expected);
        PressKeyCodes({ctrl_, us_key_[c.key]});
        EXPECT_TRUE(Becomes(expected)) << Now();
    }

    // Without Ctrl the key of C types the layout's letter.
    frame->input_line->SetValue("");
    PressKeyCodes({us_key_['c']});
    const std::string typed = std::string(GetParam()) == "us" ? "c" : "\xd1\x81";
    EXPECT_TRUE(WaitFor("the letter typed", [&] { return Field() == typed; })) << Field();
}

INSTANTIATE_TEST_SUITE_P(Layouts, ShortcutKeysTest, testing::Values("us", "ru", "ru,us"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) c = c == ',' ? '_' : c;
                             return name;
                         });

}  // namespace
