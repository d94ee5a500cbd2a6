// Keyboards beyond US English, with the layout switched on the test's display and the keys
// pressed through the display server as a player of that layout presses them: what AltGr types
// is text and never a shortcut, Ctrl with AltGr is Ctrl with AltGr's character, dead keys behave
// as in any field, and the Ctrl shortcuts stay on their keys under a layout of another script,
// as the toolkit's own shortcuts do. What is checked is what the server would receive, the
// field, and the settings the shortcuts change; where the client binds nothing to the keys, it
// must type what a bare GTK text view on the same display and layout types.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/profile.h"
#include "tests/support/bare_text_view.h"
#include "tests/support/keyboard_layout.h"
#include "tests/support/toolkit_messages.h"
#include "tests/support/window_manager.h"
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

// The bytes the client makes of a text: each character its Latin-1 byte, '?' beyond Latin-1.
std::string AsSent(const std::string& utf8) {
    std::string bytes;
    const wxString text = wxString::FromUTF8(utf8);
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        bytes.push_back(c.GetValue() <= 0xff ? static_cast<char>(c.GetValue()) : '?');
    }
    return bytes;
}

constexpr unsigned kCtrl = GDK_KEY_Control_L;
constexpr unsigned kShift = GDK_KEY_Shift_L;
constexpr unsigned kAltGr = GDK_KEY_ISO_Level3_Shift;

// A step of a player's typing: a text typed as the layout types it, or keys held together and
// released in reverse, each named by the key symbol its key gives alone in the active layout.
struct Step {
    std::string text;
    std::vector<unsigned> keys;
};

Step Typed(const std::string& text) { return Step{text, {}}; }
Step Keys(std::vector<unsigned> keys) { return Step{"", std::move(keys)}; }

struct TypingCase {
    std::string name;
    std::string layout;  // setxkbmap's, with a variant in brackets
    std::vector<Step> steps;
    // What a shortcut of the client does with the keys. Without one the client types what the
    // bare view types, and nothing else changes.
    std::function<void(State*)> bound = nullptr;
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

void Suspends(State* s) { s->field.clear(), s->queued = "\x1a\n"; }
void Breaks(State* s) { s->field.clear(), s->queued = kBreak; }

// AltGr with each letter of the layout, alone and with Shift, then Enter: where AltGr gives a
// letter no character of its own, GTK types the plain letter.
TypingCase AltGrWithEachLetter(const std::string& name, const std::string& layout) {
    TypingCase sweep{name + "_AltGrWithEachLetterIsTyped", layout, {}, nullptr};
    for (unsigned letter = 'a'; letter <= 'z'; ++letter) {
        sweep.steps.push_back(Keys({kAltGr, letter}));
        sweep.steps.push_back(Keys({kAltGr, kShift, letter}));
    }
    sweep.steps.push_back(Keys({GDK_KEY_Return}));
    return sweep;
}

std::vector<TypingCase> TypingCases() {
    std::vector<TypingCase> cases = {
        // A Romanian typist rolls from AltGr with a letter into the next letter.
        {"Romanian_AltGrWithMIsTypedNotEnter",
         "ro",
         {Typed("1"), Keys({kAltGr, 'm'}), Typed("2"), Keys({GDK_KEY_Return})}},
        {"Latvian_AltGrWithDIsTypedNotABreak",
         "lv",
         {Typed("abc"), Keys({kAltGr, 'd'}), Typed("x"), Keys({GDK_KEY_Return})}},
        // Ctrl with AltGr is Ctrl with the character AltGr gives the key.
        {"Swedish_CtrlAltGrWithPlusIsCtrlBackslash",
         "se",
         {Typed("look"), Keys({kCtrl, kAltGr, GDK_KEY_plus})},
         Suspends},
        {"Finnish_CtrlAltGrWithPlusIsCtrlBackslash",
         "fi",
         {Typed("look"), Keys({kCtrl, kAltGr, GDK_KEY_plus})},
         Suspends},
        {"Latvian_CtrlAltGrWithMinusIsCtrlBackslash",
         "lv",
         {Typed("look"), Keys({kCtrl, kAltGr, GDK_KEY_minus})},
         Suspends},
        {"Latvian_CtrlAltGrWithDIsCtrlD",
         "lv",
         {Typed("look"), Keys({kCtrl, kAltGr, 'd'})},
         Breaks},
        {"Swedish_CtrlAltGrWith8IsCtrlBracketOnce",
         "se",
         {Keys({kCtrl, kAltGr, '8'})},
         [](State* s) { s->automap_size -= 2; }},
        // Shift aside, as Ctrl with Shift takes a key's unshifted character: one step of the
        // input height (12 pixels).
        {"Swedish_CtrlShiftAltGrWith9IsCtrlShiftBracket",
         "se",
         {Keys({kCtrl, kShift, kAltGr, '9'})},
         [](State* s) { s->input_height += 12; }},
        // AltGr's characters that no shortcut names: nothing happens, as in the bare view.
        {"German_CtrlAltGrWithPlusIsCtrlTildeUnbound",
         "de",
         {Typed("look"), Keys({kCtrl, kAltGr, GDK_KEY_plus})}},
        {"UsInternational_CtrlAltGrWithMinusIsCtrlYenUnbound",
         "us(intl)",
         {Typed("look"), Keys({kCtrl, kAltGr, GDK_KEY_minus})}},
        // A dead key waits for its letter; the keys the field keeps from itself at its ends
        // cancel or complete it as in any field.
        {"UsInternational_BackspaceCancelsADeadKey",
         "us(intl)",
         {Keys({GDK_KEY_dead_acute}), Keys({GDK_KEY_BackSpace}), Typed("e"),
          Keys({GDK_KEY_Return})}},
        {"UsInternational_LeftAtTheStartEndsADeadKey",
         "us(intl)",
         {Keys({GDK_KEY_dead_acute}), Keys({GDK_KEY_Left}), Typed("e"), Keys({GDK_KEY_Return})}},
        {"UsInternational_RightAtTheEndEndsADeadKey",
         "us(intl)",
         {Typed("x"), Keys({GDK_KEY_dead_acute}), Keys({GDK_KEY_Right}), Typed("e"),
          Keys({GDK_KEY_Return})}},
        {"UsInternational_DeadKeyComposes",
         "us(intl)",
         {Typed("caf"), Keys({GDK_KEY_dead_acute}), Typed("e"), Keys({GDK_KEY_Return})}},
    };
    const struct {
        const char* name;
        const char* layout;
    } sweeps[] = {
        {"Romanian", "ro"}, {"Latvian", "lv"}, {"Swedish", "se"}, {"Finnish", "fi"},
        {"Canadian", "ca"}, {"German", "de"},  {"French", "fr"},  {"UsInternational", "us(intl)"}};
    for (const auto& sweep : sweeps) cases.push_back(AltGrWithEachLetter(sweep.name, sweep.layout));
    return cases;
}

class TypingTest : public KeyboardLayoutTest, public testing::WithParamInterface<TypingCase> {
protected:
    // Plays the steps into whatever has the keyboard and waits until they are handled.
    void Play(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            if (!step.text.empty()) Type(step.text);
            if (step.keys.empty()) continue;
            std::vector<int> keycodes;
            for (unsigned keysym : step.keys) {
                keycodes.push_back(KeyCodeGiving(keysym));
                EXPECT_NE(keycodes.back(), 0) << "no key gives key symbol " << std::hex << keysym;
            }
            PressKeyCodes(keycodes);
        }
        HandlePressedKeys();
    }
};

// The same keys into a bare GTK text view and into the input line: what the view types, the
// client types and sends, unless it binds the keys; nothing else changes and GTK warns of
// nothing.
TEST_P(TypingTest, TypesWhatABareTextViewTypesUnlessBound) {
    const TypingCase& c = GetParam();
    KeyboardLayout layout(c.layout);
    ASSERT_TRUE(layout.switched());
    const size_t messages = ToolkitMessageCount();

    BareTextView view;
    ASSERT_TRUE(view.TakeKeys());
    Play(c.steps);
    const std::string typed_by_gtk = view.Text();

    ASSERT_TRUE(ActivateLikeThePlayer(frame));
    ASSERT_TRUE(WaitFor("the keyboard in the input line",
                        [this] { return wxWindow::FindFocus() == frame->input_line; }));
    State expected = Now();
    Play(c.steps);
    if (c.bound) {
        c.bound(&expected);
    } else {
        EXPECT_EQ(Queued() + AsSent(Field()), AsSent(typed_by_gtk))
            << "sent \"" << Queued() << "\", field \"" << Field() << "\", bare view \""
            << typed_by_gtk << "\"";
        expected.field = Field();
        expected.queued = Queued();
    }
    EXPECT_EQ(Now(), expected);
    EXPECT_EQ(ToolkitMessagesSince(messages), "");
}

INSTANTIATE_TEST_SUITE_P(Layouts, TypingTest, testing::ValuesIn(TypingCases()),
                         [](const testing::TestParamInfo<TypingCase>& info) {
                             return info.param.name;
                         });

}  // namespace
