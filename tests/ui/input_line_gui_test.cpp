// The input line: history stepping and recording, the two history banks, hidden typing, the key
// tables of both key handlers, function-key aliases and what Enter hands to the dispatcher.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "automap/automap_window.h"
#include "tests/support/on_screen.h"
#include "tests/ui/main_frame_fixture.h"
#include "ui/input_line.h"

namespace {

// Fills a key event's public fields directly, so the handlers see the key and its modifiers
// without the display or the toolkit's key translation taking part.
wxKeyEvent Key(wxEventType type, int code, bool ctrl = false, bool shift = false, bool alt = false,
               bool meta = false) {
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.m_controlDown = ctrl;
    event.m_shiftDown = shift;
    event.m_altDown = alt;
    event.m_metaDown = meta;
    return event;
}

// Each returns true when the handler passed the event on.
bool KeyDown(InputLine* line, int code, bool ctrl = false, bool shift = false) {
    // Calls the handler itself, not through the event loop. The event leaves it marked skipped
    // only if the handler passed it on, so a false result means the line kept the key for its own
    // binding.
    wxKeyEvent event = Key(wxEVT_KEY_DOWN, code, ctrl, shift);
    line->OnKeyDown(event);
    return event.GetSkipped();
}

bool Char(InputLine* line, int code, bool ctrl = false, bool shift = false, bool alt = false,
          bool meta = false) {
    wxKeyEvent event = Key(wxEVT_CHAR, code, ctrl, shift, alt, meta);
    line->OnChar(event);
    return event.GetSkipped();
}

// Key-up events carry no modifiers here; the handler's only visible effect in these tests is on
// key_held.
bool KeyUp(InputLine* line, int code) {
    wxKeyEvent event = Key(wxEVT_KEY_UP, code);
    line->OnKeyUp(event);
    return event.GetSkipped();
}

std::string Field(const InputLine* line) { return line->GetValue().ToStdString(); }

// From8BitData maps each byte to one character, so a byte such as \xe9 stays one character. This
// is the form FieldTextIsReadAsBytes reads back. The caret goes to the end, as it would after
// typing.
void Type(InputLine* line, const std::string& text) {
    line->SetValue(wxString::From8BitData(text.c_str()));
    line->SetInsertionPointEnd();
}

// Slots 2 and up, newest first, up to the first empty one.
std::vector<std::string> Commands(
    const std::array<std::unique_ptr<std::string>, kHistorySlots>& bank) {
    // Slots 0 and 1 hold the blank line below the edit line and the edit line's own copy, so
    // commands start at slot 2. The walk stops at the first empty slot: on a new line slot 2 holds
    // "connect" and slot 3 is empty, which gives {"connect"}.
    std::vector<std::string> out;
    for (int s = 2; s < kHistorySlots && bank[s]; ++s) out.push_back(*bank[s]);
    return out;
}

void PutOnClipboard(const std::string& text) {
    // An ASSERT here only ends this helper, not the calling test, so the check that follows in the
    // caller shows the failure.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

// Gives "" when the clipboard cannot be opened or holds no text, so a comparison fails instead of
// the test stopping.
std::string ClipboardText() {
    std::string text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) text = data.GetText().ToStdString();
        wxTheClipboard->Close();
    }
    return text;
}

// Reads the style at one character and gives its colour in lowercase #rrggbb form, so it compares
// with literals such as "#000000".
std::string TextColourAt(InputLine* line, long position) {
    wxTextAttr style;
    line->GetStyle(position, style);
    return style.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX).Lower().ToStdString();
}

// An input line in a plain hidden frame: only what needs no main window.
class InputLineTest : public testing::Test {
protected:
    void SetUp() override {
        // The line's handlers act on the main window when one exists, so a leftover one from
        // another test would make these results depend on it.
        ASSERT_EQ(main_frame, nullptr) << "these tests must not reach a main window";
        host = new wxFrame(nullptr, wxID_ANY, "input");
        line = new InputLine(host, wxID_ANY, "");
    }
    // Destroying the host also takes the line, its child, with it.
    void TearDown() override { host->Destroy(); }

    wxFrame* host = nullptr;
    InputLine* line = nullptr;
};

// A new line has blank slots 0 and 1, "connect" as its only command, position 1 (the edit line),
// and -1 in both last-key fields until a key is seen.
TEST_F(InputLineTest, StartsWithConnectAsTheOnlyCommand) {
    EXPECT_EQ(line->GetName(), "text");
    EXPECT_TRUE(line->HasFlag(wxTE_MULTILINE));
    EXPECT_TRUE(line->HasFlag(wxTE_RICH));
    EXPECT_TRUE(line->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_TRUE(line->HasFlag(wxTE_NOHIDESEL));
    ASSERT_TRUE(line->history[0] && line->history[1]);
    EXPECT_EQ(*line->history[0], "");
    EXPECT_EQ(*line->history[1], "");
    EXPECT_EQ(Commands(line->history), std::vector<std::string>{"connect"});
    EXPECT_EQ(Commands(line->stash), std::vector<std::string>{});
    EXPECT_EQ(line->history_pos, 1);
    EXPECT_EQ(line->hidden, 0);
    EXPECT_EQ(line->key_held, 0);
    EXPECT_EQ(line->last_key_ctrl, -1);
    EXPECT_EQ(line->last_key_code, -1);
}

// One action in a stepping case, and what the field and position must be after it.
struct Step {
    char op;  // T type the text, U Up, D Down
    const char* text;
    const char* field;  // expected field afterwards
    int pos;            // expected history_pos afterwards
};

struct SteppingCase {
    const char* name;
    std::vector<Step> steps;
};

// Each case adds "one" and "two" to a new line, so slots 2 to 4 hold two, one, connect. Up from
// position 1 first saves the field into slot 1 and shows slot 2. Down from 1 goes to position 0, a
// blank line whose typing is never kept.
TEST_F(InputLineTest, UpAndDownStepThroughTheHistory) {
    // History newest first: two, one, connect.
    const SteppingCase cases[] = {
        {"typing survives a trip into the history",
         {{'T', "abc", "abc", 1}, {'U', "", "two", 2}, {'D', "", "abc", 1}}},
        {"an edit of a recalled command is dropped",
         {{'T', "abc", "abc", 1},
          {'U', "", "two", 2},
          {'T', "twoX", "twoX", 2},
          {'D', "", "abc", 1},
          {'U', "", "two", 2}}},
        {"Up stops at the oldest command",
         {{'U', "", "two", 2},
          {'U', "", "one", 3},
          {'U', "", "connect", 4},
          {'U', "", "connect", 4}}},
        {"below the edit line the field stays empty",
         {{'T', "abc", "abc", 1},
          {'D', "", "", 0},
          {'D', "", "", 0},
          {'T', "zzz", "zzz", 0},
          {'D', "", "", 0},
          {'U', "", "abc", 1}}},
        {"text typed on the blank line is dropped",
         {{'T', "abc", "abc", 1}, {'D', "", "", 0}, {'T', "zzz", "zzz", 0}, {'U', "", "abc", 1}}},
        {"Down from the edit line saves it once more",
         {{'T', "abc", "abc", 1},
          {'U', "", "two", 2},
          {'D', "", "abc", 1},
          {'T', "abcd", "abcd", 1},
          {'D', "", "", 0},
          {'U', "", "abcd", 1}}},
    };
    for (const SteppingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame and line for each case, so one case's saved edit line or position cannot
        // carry into the next.
        host->Destroy();
        host = new wxFrame(nullptr, wxID_ANY, "input");
        line = new InputLine(host, wxID_ANY, "");
        line->AddToHistory("one");
        line->AddToHistory("two");
        int n = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE("step " + std::to_string(++n));
            if (step.op == 'T') {
                Type(line, step.text);
            } else {
                // Up and Down are taken by the line itself; passing them on would also let the
                // native control move the caret.
                EXPECT_FALSE(Char(line, step.op == 'U' ? WXK_UP : WXK_DOWN)) << "consumed";
            }
            EXPECT_EQ(Field(line), step.field);
            EXPECT_EQ(line->history_pos, step.pos);
            if (step.op != 'T') {
                // After any step the caret sits after the recalled text, ready for more typing.
                EXPECT_EQ(line->GetInsertionPoint(), line->GetLastPosition()) << "caret at the end";
            }
        }
        // Stepping and editing only move between slots and fill slot 1; the recorded commands
        // never change.
        EXPECT_EQ(Commands(line->history), (std::vector<std::string>{"two", "one", "connect"}));
    }
}

// With the commands stashed there is no slot 2 to step to, so Up leaves the field and the position
// as they were.
TEST_F(InputLineTest, StepsDoNothingInAnEmptyHistory) {
    line->StashHistory();
    Type(line, "abc");
    line->HistoryOlder();
    EXPECT_EQ(Field(line), "abc");
    EXPECT_EQ(line->history_pos, 1);
}

struct RecordCase {
    const char* name;
    std::vector<std::string> added;
    std::vector<std::string> expected;  // newest first
};

// Only a repeat of the newest command is skipped, and the check is case-sensitive. A command
// repeated after another one is stored again, and text is stored byte for byte, trailing spaces
// included.
TEST_F(InputLineTest, RecordsNewCommandsAndSkipsARepeatOfTheNewest) {
    const RecordCase cases[] = {
        {"one command", {"look"}, {"look", "connect"}},
        {"repeat stored once", {"look", "look"}, {"look", "connect"}},
        {"case counts", {"look", "Look"}, {"Look", "look", "connect"}},
        {"repeat after another", {"look", "east", "look"}, {"look", "east", "look", "connect"}},
        {"repeat of an older one", {"connect"}, {"connect"}},
        {"bytes kept as typed", {"say caf\xe9  "}, {"say caf\xe9  ", "connect"}},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate line per case under the same host, so every case starts from {"connect"}; it
        // is destroyed before the next case.
        InputLine* fresh = new InputLine(host, wxID_ANY, "");
        for (const std::string& text : c.added) fresh->AddToHistory(text);
        EXPECT_EQ(Commands(fresh->history), c.expected);
        fresh->Destroy();
    }
}

// Recording a command puts the position back on the edit line and blanks slot 1, whether the
// command was stored or skipped as a repeat. The second pass uses "new" again so that it is a
// repeat.
TEST_F(InputLineTest, RecordingReturnsToTheEditLineAndEmptiesItsCopy) {
    for (const char* text : {"new", "new"}) {  // a fresh command and a repeat alike
        Type(line, "typed");
        line->HistoryOlder();
        ASSERT_EQ(line->history_pos, 2);
        ASSERT_EQ(*line->history[1], "typed");
        line->AddToHistory(text);
        EXPECT_EQ(line->history_pos, 1) << text;
        EXPECT_EQ(*line->history[1], "") << text;
    }
}

// 98 commands fill slots 2 to 99. The 98th add pushes out "connect", and each later add drops the
// oldest.
TEST_F(InputLineTest, KeepsTheNinetyEightNewestCommands) {
    for (int i = 1; i <= 98; ++i) line->AddToHistory("c" + std::to_string(i));
    std::vector<std::string> commands = Commands(line->history);
    ASSERT_EQ(commands.size(), 98u);
    EXPECT_EQ(commands.front(), "c98");
    EXPECT_EQ(commands.back(), "c1") << "connect was the 99th and has gone";
    line->AddToHistory("c99");
    commands = Commands(line->history);
    ASSERT_EQ(commands.size(), 98u);
    EXPECT_EQ(commands.front(), "c99");
    EXPECT_EQ(commands.back(), "c2");

    // Up stops at the oldest filled slot: 120 presses end at position 99, which holds "c2".
    for (int i = 0; i < 120; ++i) line->HistoryOlder();
    EXPECT_EQ(line->history_pos, 99);
    EXPECT_EQ(Field(line), "c2");
}

// While typing is hidden, AddToHistory neither records nor resets the position or slot 1, so
// position 2 and the saved "typed" remain.
TEST_F(InputLineTest, HiddenTypingStaysOutOfTheHistory) {
    Type(line, "typed");
    line->HistoryOlder();
    line->HideTypedText();
    line->AddToHistory("secret");
    EXPECT_EQ(Commands(line->history), std::vector<std::string>{"connect"});
    EXPECT_EQ(line->history_pos, 2);
    EXPECT_EQ(*line->history[1], "typed");
    line->ShowTypedText();
    line->AddToHistory("visible");
    EXPECT_EQ(Commands(line->history), (std::vector<std::string>{"visible", "connect"}));
}

// Stashing moves the commands to the other bank but keeps the position and the blank slots 0 and
// 1. Commands recorded while stashed are dropped when the stash comes back.
TEST_F(InputLineTest, ConnectionHistoryLivesInItsOwnBank) {
    line->HistoryOlder();  // position and slots 0 and 1 belong to neither bank
    line->StashHistory();
    EXPECT_EQ(Commands(line->history), std::vector<std::string>{});
    EXPECT_EQ(Commands(line->stash), std::vector<std::string>{"connect"});
    EXPECT_EQ(line->history_pos, 2);
    ASSERT_TRUE(line->history[0] && line->history[1]);

    line->AddToHistory("north");
    line->AddToHistory("south");
    line->RestoreHistory();
    EXPECT_EQ(Commands(line->history), std::vector<std::string>{"connect"});
    EXPECT_EQ(Commands(line->stash), std::vector<std::string>{});

    // A second restore with nothing stashed leaves the history empty.
    line->RestoreHistory();
    EXPECT_EQ(Commands(line->history), std::vector<std::string>{});
    // Slots 0 and 1 stay allocated even when both banks are empty, so stepping still has an edit
    // line to save into.
    ASSERT_TRUE(line->history[0] && line->history[1]);
}

// Saving the edit line converts the field to bytes: Latin-1 characters keep their byte value, and
// a character outside Latin-1 becomes "?" on its own.
TEST_F(InputLineTest, FieldTextIsReadAsBytes) {
    Type(line, "caf\xe9");
    line->HistoryOlder();
    EXPECT_EQ(*line->history[1], "caf\xe9");
    // Back to the edit line, so the next Up saves the field into slot 1 again.
    line->history_pos = 1;
    // A character beyond Latin-1 must not wipe out the whole line.
    line->SetValue(
        wxString::FromUTF8("a\xe2\x82\xac"
                           "b"));
    line->HistoryOlder();
    EXPECT_EQ(*line->history[1], "a?b");
}

// passed_on says whether the native control would get the key; the handler called directly never
// edits the field itself.
struct EditKeyCase {
    const char* name;
    const char* field;
    long caret;
    int code;
    bool passed_on;
};

// Backspace and Left at the start, and Right at the end, would do nothing, so the line keeps them.
// Inside the text, and for Home, the key is passed on. The field is unchanged in every case
// because only the handler runs.
TEST_F(InputLineTest, EditingKeysAtTheEndsOfTheFieldDoNothing) {
    const EditKeyCase cases[] = {
        {"Backspace at the start", "hello", 0, WXK_BACK, false},
        {"Backspace inside", "hello", 2, WXK_BACK, true},
        {"Backspace in an empty field", "", 0, WXK_BACK, false},
        {"Left at the start", "hello", 0, WXK_LEFT, false},
        {"Left inside", "hello", 3, WXK_LEFT, true},
        {"Right at the end", "hello", 5, WXK_RIGHT, false},
        {"Right inside", "hello", 3, WXK_RIGHT, true},
        {"Right in an empty field", "", 0, WXK_RIGHT, false},
        {"Home", "hello", 3, WXK_HOME, true},
    };
    for (const EditKeyCase& c : cases) {
        line->SetValue(c.field);
        line->SetInsertionPoint(c.caret);
        EXPECT_EQ(KeyDown(line, c.code), c.passed_on) << c.name;
        EXPECT_EQ(Field(line), c.field) << c.name;
    }
    line->SetValue("hello");
    line->SetSelection(0, 3);
    // Moving the caret can drop the selection, so it is set again afterwards; Backspace is then
    // passed on even with the caret at 0.
    line->SetInsertionPoint(0);
    line->SetSelection(0, 3);
    EXPECT_TRUE(KeyDown(line, WXK_BACK)) << "Backspace with a selection deletes it";
}

// Keys the handlers do not bind, or bind only with Ctrl, must be passed on so the native control
// types or moves with them.
TEST_F(InputLineTest, KeysWithoutABindingArePassedOn) {
    struct Case {
        const char* name;
        int code;
    };
    // None of these may reach the main window: Ctrl is not held or the key is not bound.
    const Case down[] = {{"letter", 'A'},
                         {"C without Ctrl", 'C'},
                         {"plus", '+'},
                         {"minus", '-'},
                         {"bracket", '['},
                         {"bracket", ']'},
                         {"keypad plus", WXK_NUMPAD_ADD},
                         {"F5", WXK_F5},
                         {"Enter", WXK_RETURN},
                         {"Up", WXK_UP}};
    for (const Case& c : down) EXPECT_TRUE(KeyDown(line, c.code)) << "key-down " << c.name;
    const Case chars[] = {{"letter", 'a'},
                          {"plus", '+'},
                          {"equals", '='},
                          {"add", WXK_ADD},
                          {"minus", '-'},
                          {"underscore", '_'},
                          {"subtract", WXK_SUBTRACT},
                          {"keypad minus", WXK_NUMPAD_SUBTRACT},
                          {"bracket", '['},
                          {"bracket", ']'},
                          {"brace", '{'},
                          {"brace", '}'},
                          {"backslash", '\\'},
                          {"Ctrl-backslash code", 28},
                          {"keypad up", WXK_NUMPAD_UP},
                          {"Home", WXK_HOME}};
    for (const Case& c : chars) EXPECT_TRUE(Char(line, c.code)) << "char " << c.name;
    // Only F1 to F12 have aliases; anything else, including the codes just beyond that range,
    // sends nothing and gives 0.
    EXPECT_EQ(line->SendFunctionKeyAlias(Key(wxEVT_CHAR, 'a')), 0);
    EXPECT_EQ(line->SendFunctionKeyAlias(Key(wxEVT_CHAR, WXK_F12 + 1)), 0);
    EXPECT_EQ(line->SendFunctionKeyAlias(Key(wxEVT_CHAR, WXK_F1 - 1)), 0);
}

// Codes 11 and 22 are the control characters of Ctrl-K and Ctrl-V. Both are kept by the line. The
// paste keeps the embedded newline.
TEST_F(InputLineTest, CtrlKClearsAndCtrlVPastes) {
    Type(line, "abc");
    EXPECT_FALSE(Char(line, 11));
    EXPECT_EQ(Field(line), "");
    PutOnClipboard("pasted\nline");
    EXPECT_FALSE(Char(line, 22));
    EXPECT_EQ(Field(line), "pasted\nline");
}

// Each key-down sets key_held and records its code and whether Ctrl was down, even when the key is
// consumed. Key-up clears key_held but leaves the last code in place.
TEST_F(InputLineTest, KeyStateFollowsDownAndUp) {
    KeyDown(line, 'X', true);
    EXPECT_EQ(line->key_held, 1);
    EXPECT_EQ(line->last_key_ctrl, 1);
    EXPECT_EQ(line->last_key_code, 'X');
    KeyDown(line, WXK_LEFT);  // consumed keys are recorded too
    EXPECT_EQ(line->last_key_ctrl, 0);
    EXPECT_EQ(line->last_key_code, WXK_LEFT);
    EXPECT_FALSE(KeyUp(line, WXK_LEFT));
    EXPECT_EQ(line->key_held, 0);
    EXPECT_EQ(line->last_key_code, WXK_LEFT);
}

// Ctrl-C with a selection copies it and removes the selection, but keeps the caret and the text.
// While key_held is set, a repeat key-down is ignored.
TEST_F(InputLineTest, CtrlCCopiesASelectionOncePerPress) {
    Type(line, "hello world");
    line->SetSelection(6, 11);
    const long caret = line->GetInsertionPoint();
    PutOnClipboard("before");
    EXPECT_FALSE(KeyDown(line, 'C', true));
    EXPECT_EQ(ClipboardText(), "world");
    EXPECT_EQ(line->GetStringSelection(), "");
    EXPECT_EQ(line->GetInsertionPoint(), caret);
    EXPECT_EQ(Field(line), "hello world");

    // Auto-repeat: another key-down without a key-up in between does nothing.
    line->SetSelection(0, 5);
    PutOnClipboard("before");
    EXPECT_FALSE(KeyDown(line, 'C', true));
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_EQ(line->GetStringSelection(), "hello");

    // Only a key-up lets the next Ctrl-C count as a new press.
    KeyUp(line, 'C');
    EXPECT_FALSE(KeyDown(line, 'C', true));
    EXPECT_EQ(ClipboardText(), "hello");
}

// ApplyStyle gives white text on black. Hiding turns the foreground and existing text black on
// black, so the typing cannot be read. A font change keeps the hidden colours, and showing again
// restores white, for text put in afterwards too.
TEST_F(InputLineTest, HiddenTextStaysBlackThroughAFontChange) {
    const wxFont font(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    line->ApplyStyle(font);
    EXPECT_EQ(line->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(line->GetForegroundColour(), wxColour("#ffffff"));
    EXPECT_EQ(line->GetDefaultStyle().GetTextColour(), wxColour("#ffffff"));
    EXPECT_EQ(line->GetDefaultStyle().GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(line->GetFont().GetPointSize(), 10);

    Type(line, "password");
    line->HideTypedText();
    EXPECT_EQ(line->hidden, 1);
    EXPECT_EQ(line->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(TextColourAt(line, 3), "#000000") << "text already in the field turns black too";
    EXPECT_EQ(Field(line), "password");

    const wxFont bigger(14, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    line->ApplyFont(bigger);
    EXPECT_EQ(line->GetForegroundColour(), *wxBLACK);
    EXPECT_EQ(line->GetDefaultStyle().GetTextColour(), *wxBLACK);
    EXPECT_EQ(TextColourAt(line, 3), "#000000");
    EXPECT_EQ(line->GetFont().GetPointSize(), 14);

    line->ShowTypedText();
    EXPECT_EQ(line->hidden, 0);
    EXPECT_EQ(line->GetForegroundColour(), wxColour("#ffffff"));
    EXPECT_EQ(line->GetBackgroundColour(), *wxBLACK);
    EXPECT_EQ(TextColourAt(line, 3), "#ffffff");
    EXPECT_EQ(Field(line), "password");
    Type(line, "recalled");  // as Up puts a command in
    EXPECT_EQ(TextColourAt(line, 3), "#ffffff");
}

// With the real main window: what Enter, the shortcuts and the function keys reach.
class InputLineFrameTest : public MainFrameTest {
protected:
    // follow is 0 while the output is frozen in scroll-back, and 1 while it follows the end.
    InputLine* Line() { return frame->input_line; }
    int Follow() { return frame->output_view->follow; }
};

// 6000 characters are typed. Enter queues only the first 4999 plus a newline but records all 6000
// in slot 2. The history listing prints the whole command.
TEST_F(InputLineFrameTest, EnterHandsOnTheFirst4999CharactersAndRecordsAll) {
    FakeConnection();
    std::string text;
    for (int i = 0; i < 6000; ++i) text.push_back(static_cast<char>('a' + i % 26));
    Type(Line(), text);
    EXPECT_FALSE(Char(Line(), WXK_RETURN));
    EXPECT_EQ(Queued(), text.substr(0, 4999) + "\n");
    EXPECT_EQ(Field(Line()), "");
    ASSERT_TRUE(Line()->history[2]);
    EXPECT_EQ(*Line()->history[2], text);

    NewOutput();
    Line()->ListHistory();
    EXPECT_NE(NewOutput().find(" 1 - " + text), std::string::npos) << "the history lists it whole";
}

// ClearLine empties the field but keeps the position and slot 1. Enter on the empty field then
// sends a bare newline and, recording nothing, leaves position 2 and the saved "abc" alone.
TEST_F(InputLineFrameTest, EnterOnAnEmptyFieldSendsAnEmptyLineAndRecordsNothing) {
    FakeConnection();
    Type(Line(), "abc");
    Line()->HistoryOlder();
    Line()->ClearLine();
    const std::vector<std::string> before = Commands(Line()->history);
    EXPECT_FALSE(Char(Line(), WXK_NUMPAD_ENTER));
    EXPECT_EQ(Queued(), "\n");
    EXPECT_EQ(Commands(Line()->history), before);
    EXPECT_EQ(Line()->history_pos, 2);
    EXPECT_EQ(*Line()->history[1], "abc");
}

// Breaks inside the field stay as typed, both in what is sent and in the history; only the final
// newline is added.
TEST_F(InputLineFrameTest, LinesWithBreaksAreOneLine) {
    FakeConnection();
    Type(Line(), "say a\nsay b");
    Char(Line(), WXK_RETURN);
    EXPECT_EQ(Queued(), "say a\nsay b\n");
    EXPECT_EQ(*Line()->history[2], "say a\nsay b");
}

// The sent line stays in the field, selected for quick resending, only when logged in, with
// pushthrough on and typing visible. Any one of the three off clears the field.
TEST_F(InputLineFrameTest, LineStaysSelectedOnlyWhenLoggedInPushingThroughAndVisible) {
    struct Case {
        int logged_in, pushthrough, hidden;
        bool kept;
    };
    const Case cases[] = {
        {1, 1, 0, true}, {0, 1, 0, false}, {1, 0, 0, false}, {1, 1, 1, false}, {0, 0, 0, false}};
    FakeConnection();
    for (const Case& c : cases) {
        const std::string name = "logged in " + std::to_string(c.logged_in) + ", pushthrough " +
                                 std::to_string(c.pushthrough) + ", hidden " +
                                 std::to_string(c.hidden);
        frame->logged_in = c.logged_in;
        current_profile->cmd_pushthrough = c.pushthrough;
        if (c.hidden) {
            Line()->HideTypedText();
        } else {
            Line()->ShowTypedText();
        }
        // Emptied for each case, so Queued() shows only that case's line.
        net_buffers_clear();
        Type(Line(), "kill rat");
        Char(Line(), WXK_RETURN);
        EXPECT_EQ(Queued(), "kill rat\n") << name;
        EXPECT_EQ(Field(Line()), c.kept ? "kill rat" : "") << name;
        EXPECT_EQ(Line()->GetStringSelection(), c.kept ? "kill rat" : "") << name;
    }
    // Typing is left visible, the state the other tests expect.
    Line()->ShowTypedText();
}

// With the commands stashed the bank starts empty, so any recording of the hidden line would show.
TEST_F(InputLineFrameTest, HiddenEnterSendsButRecordsNothing) {
    FakeConnection();
    Line()->StashHistory();
    Line()->HideTypedText();
    Type(Line(), "hunter2");
    Char(Line(), WXK_RETURN);
    EXPECT_EQ(Queued(), "hunter2\n");
    EXPECT_EQ(Commands(Line()->history), std::vector<std::string>{});
    Line()->ShowTypedText();
}

// The list is printed oldest first, numbered down to 1 for the newest, with numbers padded to two
// places. Of 25 commands only the newest 19 appear: cmd25 is 1, cmd7 is 19, and cmd6 is left out.
TEST_F(InputLineFrameTest, HistoryListsTheNewestLast) {
    Line()->StashHistory();
    NewOutput();
    Line()->ListHistory();
    EXPECT_EQ(NewOutput(), "\n\nRecent Command History:\n");

    for (const char* text : {"first", "second", "third"}) Line()->AddToHistory(text);
    Line()->ListHistory();
    EXPECT_EQ(NewOutput(), "\n\nRecent Command History:\n 3 - first\n 2 - second\n 1 - third\n");

    for (int i = 4; i <= 25; ++i) Line()->AddToHistory("cmd" + std::to_string(i));
    Line()->ListHistory();
    const std::string listed = NewOutput();
    EXPECT_NE(listed.find("\n19 - cmd7\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\n 1 - cmd25\n"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("cmd6"), std::string::npos) << "only the 19 newest";
}

// Ctrl-C with nothing selected queues the break character \x03 and a newline, and clears the
// field. Repeats while the key is held send nothing.
TEST_F(InputLineFrameTest, HeldCtrlCSendsOneBreak) {
    Type(Line(), "half typed");
    EXPECT_FALSE(KeyDown(Line(), 'C', true));
    EXPECT_EQ(Queued(), "\x03\n");
    EXPECT_EQ(Field(Line()), "");
    net_buffers_clear();
    EXPECT_FALSE(KeyDown(Line(), 'C', true));  // auto-repeat
    EXPECT_FALSE(KeyDown(Line(), 'C', true));
    EXPECT_EQ(Queued(), "");
    KeyUp(Line(), 'C');
    EXPECT_FALSE(KeyDown(Line(), 'C', true));
    EXPECT_EQ(Queued(), "\x03\n");

    // Another key in between does not make a repeat a new press either way: only key-up counts.
    net_buffers_clear();
    KeyUp(Line(), 'C');
    KeyDown(Line(), WXK_SHIFT);
    EXPECT_FALSE(KeyDown(Line(), 'C', true));
    EXPECT_EQ(Queued(), "\x03\n");
}

// With a selection, Ctrl-C copies it and sends nothing, so the field is kept.
TEST_F(InputLineFrameTest, CtrlCWithASelectionSendsNoBreak) {
    Type(Line(), "hello");
    Line()->SetSelection(0, 5);
    EXPECT_FALSE(KeyDown(Line(), 'C', true));
    EXPECT_EQ(Queued(), "");
    EXPECT_EQ(ClipboardText(), "hello");
    EXPECT_EQ(Field(Line()), "hello");
}

// The observed value and its expected change. kFlips marks a 0/1 toggle, checked with XOR.
struct ShortcutCase {
    const char* name;
    bool key_down;  // else a character event
    int code;
    bool ctrl, shift;
    bool passed_on;
    std::function<int()> observe;  // a value the shortcut changes
    int change;                    // by how much, or kFlips
};

// Far beyond any step a shortcut takes, so it cannot be mistaken for a real change.
constexpr int kFlips = 1000;

// Codes 1, 2 and 16 are Ctrl-A, Ctrl-B and Ctrl-P as character events. Font shortcuts step the
// shared font size by 1, map shortcuts step automap_size by 2, and input shortcuts step
// input_height by 12. Shift with [ or ], or the brace characters, picks the input height.
TEST_F(InputLineFrameTest, ShortcutsReachTheirActions) {
    Profile* p = current_profile;
    auto font = [] { return shared_font_size; };
    auto map = [p] { return p->automap_size; };
    auto input = [p] { return p->input_height; };
    auto automap = [p] { return p->automap_display; };
    auto buttons = [p] { return p->button_display; };
    auto vitals = [p] { return p->hp_display; };
    const ShortcutCase cases[] = {
        {"Ctrl-A toggles the automap", false, 1, true, false, false, automap, kFlips},
        {"Ctrl-B toggles the button bar", false, 2, true, false, false, buttons, kFlips},
        {"Ctrl-P toggles the vitals bar", false, 16, true, false, false, vitals, kFlips},
        {"key-down Ctrl-plus", true, '+', true, false, false, font, 1},
        {"key-down Ctrl-keypad-plus", true, WXK_NUMPAD_ADD, true, false, false, font, 1},
        {"key-down Ctrl-minus", true, '-', true, false, false, font, -1},
        {"key-down Ctrl-keypad-minus", true, WXK_NUMPAD_SUBTRACT, true, false, false, font, -1},
        {"key-down Ctrl-[", true, '[', true, false, false, map, -2},
        {"key-down Ctrl-]", true, ']', true, false, false, map, 2},
        {"key-down Ctrl-Shift-[", true, '[', true, true, false, input, -12},
        {"key-down Ctrl-Shift-]", true, ']', true, true, false, input, 12},
        {"char Ctrl-plus", false, '+', true, false, false, font, 1},
        {"char Ctrl-equals", false, '=', true, false, false, font, 1},
        {"char Ctrl-add", false, WXK_ADD, true, false, false, font, 1},
        {"char Ctrl-keypad-plus", false, WXK_NUMPAD_ADD, true, false, false, font, 1},
        {"char Ctrl-minus", false, '-', true, false, false, font, -1},
        {"char Ctrl-underscore", false, '_', true, false, false, font, -1},
        {"char Ctrl-subtract", false, WXK_SUBTRACT, true, false, false, font, -1},
        {"char Ctrl-keypad-minus", false, WXK_NUMPAD_SUBTRACT, true, false, false, font, -1},
        {"char Ctrl-[", false, '[', true, false, false, map, -2},
        {"char Ctrl-]", false, ']', true, false, false, map, 2},
        {"char Ctrl-{", false, '{', true, false, false, input, -12},
        {"char Ctrl-}", false, '}', true, false, false, input, 12},
        {"char plus without Ctrl", false, '+', false, false, true, font, 0},
        {"key-down [ without Ctrl", true, '[', false, false, true, map, 0},
    };
    for (const ShortcutCase& c : cases) {
        // Room to move both ways from the floors.
        shared_font_size = 12;
        output_font->SetPointSize(12);
        frame->automap->SetCellSize(13);
        p->input_height = 96;
        const int before = c.observe();
        const bool passed = c.key_down ? KeyDown(Line(), c.code, c.ctrl, c.shift)
                                       : Char(Line(), c.code, c.ctrl, c.shift);
        // Releases the key, so key_held is clear for the next case.
        if (c.key_down) KeyUp(Line(), c.code);
        EXPECT_EQ(passed, c.passed_on) << c.name;
        const int after = c.observe();
        // Toggles are checked by flipping the low bit, so either starting state works.
        if (c.change == kFlips) {
            EXPECT_EQ(after, before ^ 1) << c.name;
        } else {
            EXPECT_EQ(after - before, c.change) << c.name;
        }
    }
}

// Codes 19, 26, 17 and 4 are Ctrl-S, Ctrl-Z, Ctrl-Q and Ctrl-D. Frozen means follow is 0. Keys
// that type into the field unfreeze and are passed on. Up, the function keys and PageDown keep
// scroll-back.
TEST_F(InputLineFrameTest, ScrollKeysFreezeAndOtherKeysUnfreeze) {
    struct Case {
        const char* name;
        int code;
        bool ctrl;
        bool start_frozen;
        bool passed_on;
        bool frozen_after;
    };
    const Case cases[] = {
        {"Ctrl-S freezes", 19, true, false, false, true},
        {"Ctrl-Z freezes", 26, true, false, false, true},
        {"Ctrl-Q unfreezes", 17, true, true, false, false},
        {"PageUp freezes", WXK_PAGEUP, false, false, false, true},
        {"PageDown stays in scroll-back", WXK_PAGEDOWN, false, true, false, true},
        {"a letter unfreezes and is typed", 'a', false, true, true, false},
        {"keypad Up unfreezes", WXK_NUMPAD_UP, false, true, true, false},
        {"Up keeps the freeze", WXK_UP, false, true, false, true},
        {"F-key keeps the freeze", WXK_F3, false, true, false, true},
        {"Enter unfreezes", WXK_RETURN, false, true, false, false},
        {"Ctrl-D unfreezes and is passed on", 4, true, true, true, false},
    };
    Line()->StashHistory();  // Up must not bring "connect" for Enter to run
    for (const Case& c : cases) {
        if (c.start_frozen) {
            frame->output_view->StopFollowing();
        } else {
            frame->output_view->FollowEnd();
        }
        EXPECT_EQ(Char(Line(), c.code, c.ctrl), c.passed_on) << c.name;
        EXPECT_EQ(Follow() == 0, c.frozen_after) << c.name;
    }
}

// With NumLock off the toolkit's character event carries the main keys' codes for the keypad's
// arrows and page keys; the key-down before it has the keypad's own code.
TEST_F(InputLineFrameTest, KeypadKeysAsTheToolkitDeliversThemUnfreezeAndGoToTheField) {
    // Each keypad key-down, with its own code, comes before a character event carrying a main
    // key's code. The character is then passed on: it unfreezes, and Up does not recall.
    const struct {
        int key_down, character;
    } cases[] = {{WXK_NUMPAD_UP, WXK_UP},
                 {WXK_NUMPAD_DOWN, WXK_DOWN},
                 {WXK_NUMPAD_PAGEUP, WXK_PAGEUP},
                 {WXK_NUMPAD_PAGEDOWN, WXK_PAGEDOWN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key_down);
        frame->output_view->StopFollowing();
        EXPECT_TRUE(KeyDown(Line(), c.key_down));
        EXPECT_TRUE(Char(Line(), c.character));
        KeyUp(Line(), c.key_down);
        EXPECT_EQ(Follow(), 1);
        EXPECT_EQ(Field(Line()), "") << "nothing recalled";
        EXPECT_EQ(Line()->history_pos, 1);
    }
    // The main keys' own key-down leaves them their bindings.
    frame->output_view->FollowEnd();
    // The main PageUp and Up key-downs are not marked, so their characters keep their bindings:
    // PageUp freezes, and Up recalls "connect".
    KeyDown(Line(), WXK_PAGEUP);
    EXPECT_FALSE(Char(Line(), WXK_PAGEUP));
    EXPECT_EQ(Follow(), 0);
    KeyDown(Line(), WXK_UP);
    EXPECT_FALSE(Char(Line(), WXK_UP));
    EXPECT_EQ(Field(Line()), "connect");
}

// The first Escape only unfreezes, keeping the field and the output's selection. The second, with
// nothing frozen, clears both.
TEST_F(InputLineFrameTest, EscapeUnfreezesOrClears) {
    Type(Line(), "keep me");
    frame->output_view->StopFollowing();
    frame->output_view->output_text.selection_active = 1;
    EXPECT_FALSE(Char(Line(), WXK_ESCAPE));
    EXPECT_EQ(Follow(), 1);
    EXPECT_EQ(Field(Line()), "keep me") << "frozen: only unfreezes";
    EXPECT_EQ(frame->output_view->output_text.selection_active, 1);

    EXPECT_FALSE(Char(Line(), WXK_ESCAPE));
    EXPECT_EQ(Field(Line()), "");
    EXPECT_EQ(frame->output_view->output_text.selection_active, 0);
}

// Ctrl-D queues the break \x03 and is also passed on. Code 28 and Ctrl with a backslash queue \x1a
// and are kept. Each clears the field.
TEST_F(InputLineFrameTest, BreakAndSuspendKeysClearTheLine) {
    struct Case {
        const char* name;
        int code;
        bool ctrl;
        bool passed_on;
        const char* queued;
    };
    const Case cases[] = {
        {"Ctrl-D breaks", 4, true, true, "\x03\n"},
        {"Ctrl-backslash code suspends", 28, true, false, "\x1a\n"},
        {"Ctrl with backslash suspends", '\\', true, false, "\x1a\n"},
    };
    for (const Case& c : cases) {
        net_buffers_clear();
        Type(Line(), "abc");
        EXPECT_EQ(Char(Line(), c.code, c.ctrl), c.passed_on) << c.name;
        EXPECT_EQ(Queued(), c.queued) << c.name;
        EXPECT_EQ(Field(Line()), "") << c.name;
    }
}

// An alias is a prefix, "f", and the key's number in two digits. Only one prefix is used: Ctrl or
// Meta gives "c", and wins over Alt; Alt gives "a", and wins over Shift; Shift alone gives "s". So
// Ctrl-Shift-F5 sends "cf05".
TEST_F(InputLineFrameTest, FunctionKeysSendAliasesWithOneModifierPrefix) {
    struct Case {
        const char* name;
        int code;
        bool ctrl, shift, alt, meta;
        const char* sent;
    };
    const Case cases[] = {
        {"F5", WXK_F5, false, false, false, false, "f05\n"},
        {"Shift-F5", WXK_F5, false, true, false, false, "sf05\n"},
        {"Ctrl-Shift-F5", WXK_F5, true, true, false, false, "cf05\n"},
        {"Alt-F5", WXK_F5, false, false, true, false, "af05\n"},
        {"Alt-Shift-F5", WXK_F5, false, true, true, false, "af05\n"},
        {"Meta-F5", WXK_F5, false, false, false, true, "cf05\n"},
        {"Meta-Alt-F5", WXK_F5, false, false, true, true, "cf05\n"},
        {"F1", WXK_F1, false, false, false, false, "f01\n"},
        {"Ctrl-F12", WXK_F12, true, false, false, false, "cf12\n"},
    };
    FakeConnection();
    const std::vector<std::string> before = Commands(Line()->history);
    for (const Case& c : cases) {
        net_buffers_clear();
        EXPECT_FALSE(Char(Line(), c.code, c.ctrl, c.shift, c.alt, c.meta)) << c.name;
        EXPECT_EQ(Queued(), c.sent) << c.name;
    }
    // Aliases go out without entering the history, so the commands match the ones from before the
    // loop.
    EXPECT_EQ(Commands(Line()->history), before) << "aliases never enter the history";
}

// Real keystrokes through the display, where the toolkit's own key handling takes part.
TEST_F(InputLineFrameTest, TypedLineReachesTheDispatcherSmoke) {
    FakeConnection();
    // Here the keys go through the display, so the frame must be on screen with the keyboard in
    // its line.
    ASSERT_TRUE(ShowWithInputFocus(frame));
    wxUIActionSimulator sim;
    sim.Text("look");
    sim.Char(WXK_RETURN);
    // WaitFor reports a timeout as a failure, so each expected queue is checked even without an
    // EXPECT.
    WaitFor("the typed line", [] { return Queued() == "look\n"; });
    EXPECT_EQ(Field(Line()), "");
    sim.Char('c', wxMOD_CONTROL);
    WaitFor("the break", [] { return Queued() == "\x03\n"; });
    sim.Char(WXK_F5, wxMOD_SHIFT);
    WaitFor("the alias", [] { return Queued() == "\x03\nsf05\n"; });
}

}  // namespace
