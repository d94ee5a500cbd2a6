// The keyboard as the player uses it: real key presses with their modifiers go through the display
// server, so the toolkit decides which key-down and character events the input line sees (on this
// toolkit the plus key's key-down code is '=', Ctrl-Shift-[ never produces a '{' character, an
// unbound key may still trigger the toolkit's own bindings, and holding a key repeats its
// key-down). Menus are opened by their mnemonics, and clicks on the other windows are followed by
// typing. What is checked is the screen, what is queued for the server and the field's text.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automap/automap_window.h"
#include "tests/support/delivered_events.h"
#include "tests/support/toolkit_messages.h"
#include "tests/ui/on_screen_frame_fixture.h"
#include "ui/button_panel.h"
#include "ui/input_line.h"

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gtk/gtk.h>

namespace {

void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

class KeyboardTest : public OnScreenFrameTest {
protected:
    void SetUp() override {
        OnScreenFrameTest::SetUp();
        if (HasFatalFailure()) return;
        delivered = std::make_unique<DeliveredEvents>(frame->input_line);
    }

    InputLine* Line() { return frame->input_line; }
    std::string Field() { return Line()->GetValue().ToStdString(); }

    void TearDown() override {
        delivered.reset();
        OnScreenFrameTest::TearDown();
    }

    void SetField(const std::string& text) {
        Line()->SetValue(text);
        Line()->SetInsertionPointEnd();
    }

    // One press of a key with its modifiers held, through the display; returns once the input
    // line has seen every key-up of it.
    bool Press(int key, int modifiers = wxMOD_NONE) {
        const int until = delivered->ups + DeliveredEvents::KeysInPress(modifiers);
        sim.Char(key, modifiers);
        return WaitFor("the press delivered to the input line",
                       [&] { return delivered->ups >= until; });
    }

    // The output view's outline as the display shows it while following: the white run of its
    // top edge and of its left edge from the client area's corner, that is the text area's
    // width beside the scroll bar and the view's height.
    wxSize OutputFrameOnScreen() {
        const wxImage image = ScreenImage(frame);
        int width = 0;
        while (width < image.GetWidth() && PixelAt(image, width, 0) == "ffffff") ++width;
        int height = 0;
        while (height < image.GetHeight() && PixelAt(image, 0, height) == "ffffff") ++height;
        return wxSize(width, height);
    }

    bool OutputFrameOnScreenIs(const wxSize& size) {
        return WaitFor("the output view's outline on screen",
                       [&] { return OutputFrameOnScreen() == size; });
    }

    // Lays the children out for the state a test has set and waits until the display shows the
    // output view where the layout put it, which also proves the on-screen measure.
    void RelayoutOnScreen() {
        frame->LayoutChildren();
        const wxSize view = frame->output_view->GetSize();
        const int bar = frame->output_view->scroll_bar.GetSize().GetWidth();
        ASSERT_TRUE(OutputFrameOnScreenIs(wxSize(view.x - bar, view.y)))
            << OutputFrameOnScreen().x << "x" << OutputFrameOnScreen().y << " on screen, laid out "
            << view.x - bar << "x" << view.y;
    }

    // Logged in, so the map shows at the top of the right column with the buttons below it.
    void LogInWithMapCell(int cell_size) {
        frame->automap->SetCellSize(cell_size);
        frame->logged_in = 1;
        RelayoutOnScreen();
    }

    std::unique_ptr<DeliveredEvents> delivered;
};

// A shortcut that both key handlers know (Ctrl with plus, minus or a bracket) must act once per
// press, whichever of the two sees it on this toolkit.
TEST_F(KeyboardTest, SizeShortcutsActOncePerPress) {
    Profile* p = current_profile;
    auto font = [] { return shared_font_size; };
    auto map = [p] { return p->automap_size; };
    auto input = [p] { return p->input_height; };
    const struct {
        const char* name;
        int key, modifiers;
        std::function<int()> observe;
        int change;
        wxSize moves;  // of the output view's outline on screen
    } cases[] = {
        {"Ctrl-equals", '=', wxMOD_CONTROL, font, 1, {0, 0}},
        {"Ctrl-plus", '=', wxMOD_CONTROL | wxMOD_SHIFT, font, 1, {0, 0}},
        {"Ctrl-minus", '-', wxMOD_CONTROL, font, -1, {0, 0}},
        {"Ctrl-underscore", '-', wxMOD_CONTROL | wxMOD_SHIFT, font, -1, {0, 0}},
        {"Ctrl-keypad-plus", WXK_NUMPAD_ADD, wxMOD_CONTROL, font, 1, {0, 0}},
        {"Ctrl-keypad-minus", WXK_NUMPAD_SUBTRACT, wxMOD_CONTROL, font, -1, {0, 0}},
        // The map is wider than the button column: each step of 2 in the cell size moves the
        // right column's edge by 36 pixels.
        {"Ctrl-]", ']', wxMOD_CONTROL, map, 2, {-36, 0}},
        {"Ctrl-[", '[', wxMOD_CONTROL, map, -2, {36, 0}},
        {"Ctrl-Shift-]", ']', wxMOD_CONTROL | wxMOD_SHIFT, input, 12, {0, -12}},
        {"Ctrl-Shift-[", '[', wxMOD_CONTROL | wxMOD_SHIFT, input, -12, {0, 12}},
    };
    shared_font_size = 12;
    output_font->SetPointSize(12);
    p->input_height = 96;
    LogInWithMapCell(13);
    SetField("north");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = c.observe();
        const wxSize shown = OutputFrameOnScreen();
        ASSERT_TRUE(Press(c.key, c.modifiers));
        EXPECT_EQ(c.observe() - before, c.change);
        EXPECT_TRUE(OutputFrameOnScreenIs(shown + c.moves))
            << OutputFrameOnScreen().x << "x" << OutputFrameOnScreen().y << ", was " << shown.x
            << "x" << shown.y;
        EXPECT_EQ(Field(), "north") << "nothing typed";
    }
    EXPECT_EQ(output_font->GetPointSize(), shared_font_size);
    EXPECT_EQ(Line()->GetFont().GetPointSize(), shared_font_size);
}

TEST_F(KeyboardTest, DisplayTogglesShowOnScreen) {
    Profile* p = current_profile;
    const struct {
        const char* name;
        int letter;
        int Profile::*flag;
        int menu_id;
        wxSize moves;  // of the output view's outline when switched off
    } cases[] = {
        // A map narrower than the 190-pixel button column; without the map the column is the
        // 90-pixel narrow one, without the buttons it is the map's 127.
        {"Ctrl-A hides the map", 'a', &Profile::automap_display, ID_AUTOMAP, {100, 0}},
        {"Ctrl-B hides the buttons", 'b', &Profile::button_display, ID_BUTTON_BAR, {63, 0}},
        {"Ctrl-P hides the gauges", 'p', &Profile::hp_display, ID_STATUS_BAR, {0, 29}},
    };
    LogInWithMapCell(7);
    // The toolkit's own Ctrl-A would select the field's text.
    SetField("north");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxSize shown = OutputFrameOnScreen();
        ASSERT_TRUE(Press(c.letter, wxMOD_CONTROL));
        EXPECT_EQ(p->*c.flag, 0);
        EXPECT_FALSE(frame->menu_bar->IsChecked(c.menu_id));
        EXPECT_TRUE(OutputFrameOnScreenIs(shown + c.moves))
            << OutputFrameOnScreen().x << "x" << OutputFrameOnScreen().y;
        ASSERT_TRUE(Press(c.letter, wxMOD_CONTROL));
        EXPECT_EQ(p->*c.flag, 1);
        EXPECT_TRUE(frame->menu_bar->IsChecked(c.menu_id));
        EXPECT_TRUE(OutputFrameOnScreenIs(shown))
            << OutputFrameOnScreen().x << "x" << OutputFrameOnScreen().y;
        EXPECT_EQ(Field(), "north");
        EXPECT_EQ(Line()->GetStringSelection().ToStdString(), "");
    }
}

TEST_F(KeyboardTest, FreezeClearPasteBreakAndSubmitKeys) {
    const struct {
        const char* name;
        bool frozen_before;
        const char* field_before;
        int key, modifiers;
        const char* corner;  // the output frame's colour afterwards
        const char* field;
        const char* queued;
    } cases[] = {
        {"Ctrl-S freezes", false, "abc", 's', wxMOD_CONTROL, "ff0000", "abc", ""},
        {"Ctrl-Q unfreezes", true, "abc", 'q', wxMOD_CONTROL, "ffffff", "abc", ""},
        {"Ctrl-Z freezes", false, "abc", 'z', wxMOD_CONTROL, "ff0000", "abc", ""},
        {"Escape while frozen only unfreezes", true, "abc", WXK_ESCAPE, 0, "ffffff", "abc", ""},
        {"Escape while following clears", false, "abc", WXK_ESCAPE, 0, "ffffff", "", ""},
        {"Ctrl-K clears", false, "abc", 'k', wxMOD_CONTROL, "ffffff", "", ""},
        {"Ctrl-V pastes once", false, "ab", 'v', wxMOD_CONTROL, "ffffff", "ab[clip]", ""},
        {"Ctrl-D breaks and unfreezes", true, "abc", 'd', wxMOD_CONTROL, "ffffff", "", "\x03\n"},
        // While following nothing else repaints the text: the break's own fresh line must.
        {"Ctrl-D breaks while following", false, "abc", 'd', wxMOD_CONTROL, "ffffff", "", "\x03\n"},
        {"Ctrl-C breaks", false, "abc", 'c', wxMOD_CONTROL, "ffffff", "", "\x03\n"},
        {"Ctrl-backslash suspends", false, "abc", '\\', wxMOD_CONTROL, "ffffff", "", "\x1a\n"},
        {"keypad Enter submits and unfreezes", true, "look", WXK_NUMPAD_ENTER, 0, "ffffff", "",
         "look\n"},
    };
    FakeConnection();
    frame->Print("some text\n");
    frame->output_view->RefreshText();
    PutOnClipboard("[clip]");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.frozen_before) {
            frame->StopFollowing();
        } else {
            frame->FollowEnd();
        }
        ASSERT_TRUE(FrameOnScreenIs(c.frozen_before ? "ff0000" : "ffffff"));
        net_buffers_clear();
        SetField(c.field_before);
        ASSERT_TRUE(Press(c.key, c.modifiers));
        EXPECT_TRUE(FrameOnScreenIs(c.corner)) << FrameCorner();
        // A paste reaches the field once the clipboard has answered.
        WaitFor("the field's text", [&] { return Field() == c.field; });
        RunToolkitFor(50);
        EXPECT_EQ(Field(), c.field);
        EXPECT_EQ(Queued(), c.queued);
        // What a key printed (a break's fresh line) is on screen without waiting for server text.
        EXPECT_TRUE(RowsOnScreenMatchTheText())
            << InkedRowsOnScreen(Text()) << " on screen, " << InkedRowsInText(Text());
    }
}

TEST_F(KeyboardTest, HeldCtrlCBreaksOnceAndCopiesASelection) {
    FakeConnection();
    const DeliveredEvents& keys = *delivered;
    const int ups = keys.ups;
    SetField("half typed");
    NewOutput();
    sim.KeyDown('c', wxMOD_CONTROL);
    // The display repeats a held key's key-down until it is released.
    const bool repeated = WaitFor("the auto-repeat of C", [&] { return keys.DownsOf('C') >= 3; });
    sim.KeyUp('c', wxMOD_CONTROL);
    ASSERT_TRUE(repeated);
    ASSERT_TRUE(WaitFor("the release of C and Ctrl", [&] { return keys.ups >= ups + 2; }));
    // Each break empties the queue before queuing its line, and starts a fresh output line.
    EXPECT_EQ(Queued(), "\x03\n");
    EXPECT_EQ(NewOutput(), "\n") << "one break for the whole hold";
    EXPECT_EQ(Field(), "");

    net_buffers_clear();
    SetField("typed again");
    ASSERT_TRUE(Press('c', wxMOD_CONTROL));
    EXPECT_EQ(Queued(), "\x03\n") << "a new press breaks again";
    EXPECT_EQ(NewOutput(), "\n");
    EXPECT_EQ(Field(), "");

    net_buffers_clear();
    PutOnClipboard("before");
    SetField("hello world");
    Line()->SetSelection(6, 11);
    const long caret = Line()->GetInsertionPoint();
    ASSERT_TRUE(Press('c', wxMOD_CONTROL));
    EXPECT_EQ(ReadClipboard(), "world");
    EXPECT_EQ(Line()->GetStringSelection().ToStdString(), "");
    EXPECT_EQ(Line()->GetInsertionPoint(), caret);
    EXPECT_EQ(Field(), "hello world");
    EXPECT_EQ(Queued(), "") << "a copy sends no break";
    EXPECT_EQ(NewOutput(), "");
}

// The toolkit binds some of these keys itself (F10 opens the menu bar, Shift-F10 a context
// menu, Ctrl-F1 a help popup): the alias must be sent and the field keep the focus.
TEST_F(KeyboardTest, FunctionKeysWithModifiersSendTheirAliases) {
    const struct {
        int key, modifiers;
        const char* sent;
    } cases[] = {
        {WXK_F1, 0, "f01\n"},
        {WXK_F5, 0, "f05\n"},
        {WXK_F10, 0, "f10\n"},
        {WXK_F12, 0, "f12\n"},
        {WXK_F5, wxMOD_SHIFT, "sf05\n"},
        {WXK_F5, wxMOD_CONTROL, "cf05\n"},
        {WXK_F5, wxMOD_ALT, "af05\n"},
        {WXK_F5, wxMOD_CONTROL | wxMOD_SHIFT, "cf05\n"},
        {WXK_F5, wxMOD_ALT | wxMOD_SHIFT, "af05\n"},
        {WXK_F10, wxMOD_SHIFT, "sf10\n"},
        {WXK_F1, wxMOD_CONTROL, "cf01\n"},
    };
    FakeConnection();
    SetField("keep");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        net_buffers_clear();
        ASSERT_TRUE(Press(c.key, c.modifiers));
        EXPECT_EQ(Queued(), c.sent);
        EXPECT_EQ(Field(), "keep");
        EXPECT_EQ(wxWindow::FindFocus(), Line());
    }
    // Nothing the toolkit might have opened takes the next keys.
    ASSERT_TRUE(Press('s'));
    EXPECT_EQ(Field(), "keeps");
    EXPECT_EQ(Line()->history_pos, 1);
    EXPECT_EQ(*Line()->history[2], "connect") << "aliases stay out of the history";
}

// The frame has no accelerators; the input line passes on the keys it does not bind, so the
// toolkit opens a menu by its mnemonic with Alt and picks an item by its own letter or with the
// arrow keys and Enter.
TEST_F(KeyboardTest, MenusOpenAndActFromTheKeyboard) {
    Profile* p = current_profile;
    RelayoutOnScreen();
    const wxSize with_gauges = OutputFrameOnScreen();
    const wxSize without_gauges = with_gauges + wxSize(0, 29);
    const struct {
        const char* name;
        int menu_letter;
        std::vector<int> keys;
        std::function<bool()> done;
    } cases[] = {
        {"Preferences, Status Bar",
         'p',
         {'u'},
         [&] { return p->hp_display == 0 && OutputFrameOnScreen() == without_gauges; }},
        {"Preferences, Down to Status Bar, Enter",
         'p',
         {WXK_DOWN, WXK_RETURN},
         [&] { return p->hp_display == 1 && OutputFrameOnScreen() == with_gauges; }},
        {"Preferences, Clear Scrollback",
         'p',
         {'c'},
         [&] {
             const std::string shown = ShownText(frame);
             return shown.find("old text") == std::string::npos &&
                    shown.find("Scrollback cleared.") != std::string::npos;
         }},
        {"File, Disconnect",
         'f',
         {'d'},
         [&] {
             return ShownText(frame).find("You are not connected to the server.") !=
                    std::string::npos;
         }},
        {"Automap, Automap",
         'a',
         {'a'},
         [&] { return p->automap_display == 0 && !frame->menu_bar->IsEnabled(ID_BIG_MAP); }},
        {"Preferences closed with Escape", 'p', {WXK_ESCAPE}, [] { return true; }},
    };
    frame->Print("old text\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int opened = delivered->menus_opened;
        sim.Char(c.menu_letter, wxMOD_ALT);
        ASSERT_TRUE(WaitFor("the menu open", [&] { return delivered->menus_opened > opened; }));
        for (int key : c.keys) sim.Char(key);
        EXPECT_TRUE(WaitFor("the menu item's effect", c.done));
        // The menu has closed and typing goes to the field again.
        ASSERT_TRUE(Press('x'));
        EXPECT_EQ(Field(), "x");
        EXPECT_EQ(wxWindow::FindFocus(), Line());
        SetField("");
    }
    EXPECT_EQ(p->hp_display, 1);
    EXPECT_FALSE(frame->menu_bar->IsChecked(ID_AUTOMAP));
}

// Clicking any other window of the frame leaves the keyboard with the input line: letters typed
// right after the click land in the field.
TEST_F(KeyboardTest, TypingAfterAClickAnywhereGoesToTheField) {
    LogInWithMapCell(7);
    OutputView* view = frame->output_view;
    const struct {
        const char* name;
        wxWindow* window;
        wxPoint at;
    } cases[] = {
        {"the output text", &view->output_text, {40, 40}},
        {"the output view's outline", view, {1, 100}},
        {"the output scroll bar", &view->scroll_bar, {5, 100}},
        {"the gauges", &frame->vitals_bar, {300, 10}},
        {"the automap", frame->automap, {50, 50}},
        // Beside a map narrower than the button column the frame itself shows.
        {"the frame beside the map", frame, {frame->GetClientSize().x - 20, 20}},
        // Between the compass and the user buttons.
        {"the button panel", frame->button_panel, {95, 100}},
        {"a command button", &frame->button_panel->direction_buttons[1], {10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.window->IsShownOnScreen());
        SetField("");
        sim.MouseMove(c.window->ClientToScreen(c.at));
        RunToolkitFor(30);
        sim.MouseClick();
        RunToolkitFor(100);
        sim.Text("go");
        EXPECT_TRUE(WaitFor("the letters in the field", [&] { return Field() == "go"; }))
            << "field: " << Field();
        EXPECT_EQ(wxWindow::FindFocus(), Line());
    }
}

// At its lowest heights the field has no room for its own scroll bar: a typed line that wraps is
// taken without a toolkit error (the test support fails a test on one), the field keeps the caret's
// row in sight, and the line is sent whole. Where the bar fits it still comes with the text.
TEST_F(KeyboardTest, LowInputLineTakesAWrappingLineAndKeepsTheCaretInSight) {
    // A narrow window, so that a short line wraps.
    const wxSize client = ResizeClientLikeAWindowManager(frame, 400, 500);
    ASSERT_TRUE(WaitFor("the narrow window laid out", [&] {
        return frame->last_client_width == client.x && frame->last_client_height == client.y;
    }));
    PointAtInputLine();
    FakeConnection();
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(Line()->GetHandle());
    GtkTextView* view = GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(scrolled)));
    GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(scrolled);

    // Whether the caret's row is within the part of the text the field shows, and below its
    // first row.
    auto caret_in_sight = [&] {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
        GtkTextIter caret;
        gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
        GdkRectangle at;
        gtk_text_view_get_iter_location(view, &caret, &at);
        GdkRectangle shown;
        gtk_text_view_get_visible_rect(view, &shown);
        return at.y > 0 && at.y >= shown.y && at.y + at.height <= shown.y + shown.height;
    };

    std::string line;
    for (int word = 0; line.size() < 90; ++word) line += "word" + std::to_string(word) + " ";
    line += "end";
    for (int steps = 1; steps <= 2; ++steps) {
        // Ctrl-{ lowers the field by 12 pixels.
        const int height = current_profile->input_height - 12;
        ASSERT_TRUE(Press('[', wxMOD_CONTROL | wxMOD_SHIFT));
        ASSERT_EQ(current_profile->input_height, height);
        SCOPED_TRACE("input height " + std::to_string(height));
        const size_t messages = ToolkitMessageCount();
        net_buffers_clear();
        sim.Text(line.c_str());
        EXPECT_TRUE(WaitFor(
            "the line typed", [&] { return Field() == line; }, 10000))
            << Field();
        EXPECT_TRUE(WaitFor("the caret's row in sight", caret_in_sight));
        EXPECT_FALSE(gtk_widget_is_drawable(bar)) << "a scroll bar squeezed into the field";
        ASSERT_TRUE(Press(WXK_RETURN));
        EXPECT_EQ(Queued(), line + "\n");
        EXPECT_EQ(ToolkitMessagesSince(messages), "") << "the toolkit's warnings";
    }

    // Two steps up, the bar fits again and shows once the text is taller than the field.
    ASSERT_TRUE(Press(']', wxMOD_CONTROL | wxMOD_SHIFT));
    ASSERT_TRUE(Press(']', wxMOD_CONTROL | wxMOD_SHIFT));
    const size_t messages = ToolkitMessageCount();
    PutOnClipboard(line + " " + line + " " + line);
    ASSERT_TRUE(Press('v', wxMOD_CONTROL));
    EXPECT_TRUE(WaitFor("the scroll bar beside the pasted text",
                        [&] { return gtk_widget_is_drawable(bar) && caret_in_sight(); }));
    EXPECT_EQ(ToolkitMessagesSince(messages), "") << "the toolkit's warnings";
}

}  // namespace
