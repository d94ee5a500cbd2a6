// The main window's children when the window is too small for them, as the display shows them.
// The window is resized from outside, the way a window manager resizes it when the player drags
// its edge, and what is checked is where GTK itself puts each child and what the screen shows.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "automap/automap_window.h"
#include "tests/automap/window_pictures.h"
#include "tests/support/toolkit_messages.h"
#include "tests/ui/on_screen_frame_fixture.h"
#include "ui/button_panel.h"
#include "ui/frame_layout.h"
#include "ui/input_line.h"

// Last: the GTK headers pull in names that clash with the toolkit's.
#include <gtk/gtk.h>

namespace {

// A map with no slide: every link open, every room present, the terrain changing from room to
// room so that the picture is busy everywhere.
std::string MapBody() {
    std::string body = "@";
    auto lines = [&body](int count, int values, char value) {
        for (int k = 0; k < count; ++k) body += std::string(values, value) + "\n";
    };
    lines(12, 11, '@');      // vertical links
    lines(11, 12, '@');      // horizontal links
    lines(2 * 12, 12, '@');  // the corners' two diagonals
    for (int k = 0; k < 11; ++k) {
        for (int i = 0; i < 11; ++i) {
            body += static_cast<char>('A' + (i + 2 * k) % 9);  // terrain
            body += "@A@";                                     // flags, room, extra
        }
        body += "\n";
    }
    return body;
}

std::string Describe(const wxRect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
           "," + std::to_string(r.height) + ")";
}

class WindowSizeTest : public OnScreenFrameTest {
protected:
    struct Child {
        const char* name;
        wxWindow* window;
        bool wanted;   // the display switches and the login ask for it
        wxRect place;  // where the layout puts it
        wxSize least;  // the least size GTK draws it in, where that counts
        bool inside_output_view;
    };

    static wxRect ToRect(const LayoutRect& r) { return wxRect(r.x, r.y, r.width, r.height); }

    // Every child as the layout places it for the client size and the switches of the moment,
    // and the two the output view places inside itself: the scroll bar at its right edge, the
    // text within a two-pixel frame beside it.
    std::vector<Child> Children() {
        const Profile& p = *current_profile;
        FrameLayoutInput in;
        frame->GetClientSize(&in.width, &in.height);
        in.logged_in = frame->logged_in;
        in.automap_display = p.automap_display;
        in.button_display = p.button_display;
        in.hp_display = p.hp_display;
        in.input_height = p.input_height;
        in.map_width = frame->automap->view_width;
        in.panel_width = frame->button_panel->GetPanelWidth();
        const FrameLayout layout = compute_frame_layout(in);

        OutputView& view = *frame->output_view;
        const wxSize inside = ToRect(layout.output_view).GetSize();
        const int bar = view.scroll_bar.GetSize().x;
        const wxSize any(0, 0);
        return {
            {"output view", &view, true, ToRect(layout.output_view), any, false},
            {"input line", frame->input_line, true, ToRect(layout.input_line), any, false},
            {"vitals bar", &frame->vitals_bar, layout.vitals_shown, ToRect(layout.vitals_bar), any,
             false},
            {"automap", frame->automap, layout.map_shown, ToRect(layout.automap), any, false},
            {"button panel", frame->button_panel, layout.panel_shown, ToRect(layout.button_panel),
             any, false},
            {"scroll bar", &view.scroll_bar, true, wxRect(inside.x - bar, 0, bar, inside.y),
             wxSize(0, view.scroll_bar_least_height), true},
            {"output text", &view.output_text, true, wxRect(2, 2, inside.x - bar - 4, inside.y - 4),
             any, true},
        };
    }

    // Where the child must be seen: its place, or "hidden" when the switches leave it out or its
    // place (or its parent's) has no room to draw it in: no inside within its border, or less
    // than the toolkit's least size.
    static std::string AsLaidOut(const Child& c, bool parent_shown) {
        const wxRect& r = c.place;
        const wxSize border = c.window->GetWindowBorderSize();
        const bool room = r.width > border.x && r.height > border.y && r.width >= c.least.x &&
                          r.height >= c.least.y;
        return parent_shown && c.wanted && room ? Describe(r) : "hidden";
    }

    // Where GTK shows the child: its allocation in its parent, or "hidden" when it is not drawn.
    static std::string OnScreen(const Child& c) {
        GtkWidget* widget = static_cast<GtkWidget*>(c.window->GetHandle());
        if (!gtk_widget_is_drawable(widget)) return "hidden";
        GtkAllocation a;
        gtk_widget_get_allocation(widget, &a);
        return Describe(wxRect(a.x, a.y, a.width, a.height));
    }

    std::string PlacementLaidOut() {
        const std::vector<Child> children = Children();
        const bool view_shown = AsLaidOut(children[0], true) != "hidden";
        std::string text;
        for (const Child& c : children) {
            text += std::string(c.name) + " " + AsLaidOut(c, !c.inside_output_view || view_shown) +
                    "\n";
        }
        return text;
    }

    std::string PlacementOnScreen() {
        std::string text;
        for (const Child& c : Children()) text += std::string(c.name) + " " + OnScreen(c) + "\n";
        return text;
    }

    // Pixels of the client area that are not the frame's black background, outside every child
    // that is shown: the trace of a child seen where the layout did not put it.
    int LitPixelsOutsideTheChildren() {
        const wxImage screen = ScreenImage(frame);
        std::vector<wxRect> shown;
        for (const Child& c : Children()) {
            if (!c.inside_output_view && AsLaidOut(c, true) != "hidden") shown.push_back(c.place);
        }
        int lit = 0;
        for (int y = 0; y < screen.GetHeight(); ++y) {
            for (int x = 0; x < screen.GetWidth(); ++x) {
                bool covered = false;
                for (const wxRect& r : shown) covered = covered || r.Contains(x, y);
                if (!covered && PixelAt(screen, x, y) != "000000") ++lit;
            }
        }
        return lit;
    }

    // Resizes the window as a window manager would and waits until the program has laid its
    // children out for the new client size.
    void ResizeClientTo(int width, int height) {
        const wxSize client = ResizeClientLikeAWindowManager(frame, width, height);
        ASSERT_TRUE(WaitFor("the new size laid out", [&] {
            return frame->last_client_width == client.x && frame->last_client_height == client.y;
        }));
    }

    void ExpectEveryChildWhereTheLayoutPutsIt() {
        const std::string laid_out = PlacementLaidOut();
        EXPECT_TRUE(WaitFor("the children where the layout puts them",
                            [&] { return PlacementOnScreen() == laid_out; }))
            << "on screen:\n"
            << PlacementOnScreen() << "laid out:\n"
            << laid_out;
        int lit = 0;
        EXPECT_TRUE(WaitFor("nothing outside the children's places",
                            [&] {
                                lit = LitPixelsOutsideTheChildren();
                                return lit == 0;
                            }))
            << lit << " pixels lit";
    }

    void LogInWithMap() {
        Receive(";slogin;;elogin;;sareaname;The Wilds;eareaname;;smap;" + MapBody() + ";emap;");
    }
};

TEST_F(WindowSizeTest, MapAtTheLargestCellSizeShowsNoOtherWindowOverIt) {
    // The default window and cell size 41: the map is taller than the client area, so the button
    // panel's place under it has no height at all.
    frame->automap->SetCellSize(41);
    LogInWithMap();
    frame->timer.Start(20);  // the program's own tick shows the drawn map
    AutomapWindow& map = *frame->automap;
    const wxRect place = map.GetRect();
    const wxSize client = frame->GetClientSize();
    ASSERT_EQ(place.GetRight(), client.x - 1) << "the map reaches the right edge";
    ASSERT_GT(place.GetBottom(), client.y - 1) << "the map is cut off at the bottom";

    // Within the client area the screen shows the map exactly as its paint handler draws it.
    const wxImage painted = window_painted_image(&map, true);
    const int visible_height = client.y - place.y;
    int differing = 0;
    bool same = WaitFor("the map on screen", [&] {
        const wxImage screen = ScreenImage(&map);
        differing = 0;
        for (int y = 0; y < visible_height; ++y) {
            for (int x = 0; x < place.width; ++x) {
                differing += PixelAt(screen, x, y) != PixelAt(painted, x, y);
            }
        }
        return differing == 0;
    });
    frame->timer.Stop();
    EXPECT_TRUE(same) << differing << " pixels of the map differ";
    EXPECT_FALSE(frame->button_panel->IsShownOnScreen());
    ExpectEveryChildWhereTheLayoutPutsIt();
}

TEST_F(WindowSizeTest, ResizeSweepLeavesEveryChildWhereTheLayoutPutsIt) {
    const struct {
        const char* name;
        bool logged_in;
        int cell_size, button_display, hp_display;
    } states[] = {
        {"logged out, buttons and gauges", false, 11, 1, 1},
        {"map at cell size 11", true, 11, 1, 1},
        {"map at cell size 41", true, 41, 1, 1},
        {"map at cell size 41, no buttons, no gauges", true, 41, 0, 0},
    };
    const wxSize start = frame->GetClientSize();
    const int input = current_profile->input_height;
    FakeConnection();
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        current_profile->button_display = state.button_display;
        current_profile->hp_display = state.hp_display;
        frame->automap->SetCellSize(state.cell_size);
        if (state.logged_in) {
            LogInWithMap();
        } else {
            frame->logged_in = 0;
            frame->LayoutChildren();
        }
        ExpectEveryChildWhereTheLayoutPutsIt();
        const std::string before = PlacementOnScreen();

        const int right = frame->GetClientSize().x - frame->output_view->GetRect().width;
        const wxSize steps[] = {
            {right + 1, 400},                     // a left column 1 pixel wide
            {600, input + kVitalsBarHeight + 1},  // an output view 1 pixel high
            {150, 75},  // slivers: the window becomes no smaller than it allows
            {40, 15},
            {1, 1},
            {right - 1, 300},  // no room for the left column, where the window allows it
            start,             // and back
        };
        for (const wxSize& step : steps) {
            SCOPED_TRACE(Describe(wxRect(step)));
            const size_t messages = ToolkitMessageCount();
            ResizeClientTo(step.x, step.y);
            if (HasFatalFailure()) return;
            ExpectEveryChildWhereTheLayoutPutsIt();
            EXPECT_EQ(ToolkitMessagesSince(messages), "") << "the toolkit's warnings";
        }
        EXPECT_EQ(PlacementOnScreen(), before) << "every child back in its place";

        // The keyboard is the input line's again.
        PointAtInputLine();
        net_buffers_clear();
        sim.Text("north");
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(WaitFor("the typed line queued", [] { return Queued() == "north\n"; }))
            << Queued();
    }
}

// A map wider than the window leaves the output view, the gauges and the input line no room, and
// they are hidden; the keyboard still belongs to the input line. Typed text, Return, the history
// keys and the shortcuts reach it, and one of those (a smaller map) brings it back.
TEST_F(WindowSizeTest, KeysTypedWhileTheInputLineHasNoRoomReachIt) {
    FakeConnection();
    frame->automap->SetCellSize(41);
    LogInWithMap();
    ResizeClientTo(600, 900);
    if (HasFatalFailure()) return;
    ExpectEveryChildWhereTheLayoutPutsIt();
    InputLine* line = frame->input_line;
    auto line_on_screen = [&] { return OnScreen(Children()[1]); };
    ASSERT_EQ(line_on_screen(), "hidden");
    ASSERT_EQ(OnScreen(Children()[0]), "hidden") << "the output view";

    // Without a window manager the keyboard follows the pointer: over the window, where the
    // input line would be.
    PointAtInputLine();
    net_buffers_clear();
    sim.Text("look");
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor("the typed line queued", [] { return Queued() == "look\n"; })) << Queued();
    sim.Char(WXK_UP);
    EXPECT_TRUE(WaitFor("the history's newest line in the field", [&] {
        return line->GetValue() == "look";
    })) << line->GetValue();
    sim.Char('k', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor("the field cleared", [&] { return line->GetValue().empty(); }))
        << line->GetValue();
    sim.Text("say hi");
    EXPECT_TRUE(WaitFor("the text in the field", [&] { return line->GetValue() == "say hi"; }))
        << line->GetValue();

    // Ctrl-[ shrinks the map step by step until the left column is wide enough to read.
    for (int press = 0; press < 12 && line->GetSize().x < 120; ++press) {
        const int map_width = frame->automap->view_width;
        sim.Char('[', wxMOD_CONTROL);
        ASSERT_TRUE(
            WaitFor("a smaller map", [&] { return frame->automap->view_width < map_width; }));
    }
    ExpectEveryChildWhereTheLayoutPutsIt();
    ASSERT_NE(line_on_screen(), "hidden");
    EXPECT_EQ(wxWindow::FindFocus(), line);
    EXPECT_EQ(line->GetValue(), "say hi") << "what was typed while it was hidden";
    int ink = 0;
    EXPECT_TRUE(WaitFor("the typed text on screen",
                        [&] {
                            const wxImage field = ScreenImage(line);
                            ink = 0;
                            for (int y = 0; y < field.GetHeight(); ++y) {
                                for (int x = 0; x < field.GetWidth(); ++x)
                                    ink += PixelAt(field, x, y) == "ffffff";
                            }
                            return ink > 20;
                        }))
        << ink << " white pixels in the field";

    net_buffers_clear();
    sim.Text(" there");
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(WaitFor("the line queued", [] { return Queued() == "say hi there\n"; }))
        << Queued();
}

// The output view's scroll bar after a relayout, as GTK lays out its thumb and as the screen shows
// it.
class ScrollThumbTest : public WindowSizeTest {
protected:
    struct Span {
        int start = 0;
        int end = 0;
        bool operator==(const Span& o) const { return start == o.start && end == o.end; }
    };

    static std::string Describe(const Span& s) {
        return std::to_string(s.start) + ".." + std::to_string(s.end);
    }

    GtkRange* Bar() { return GTK_RANGE(frame->output_view->scroll_bar.GetHandle()); }

    // Where GTK has laid out the thumb, within the bar.
    Span ThumbLaidOut() {
        Span s;
        gtk_range_get_slider_range(Bar(), &s.start, &s.end);
        return s;
    }

    // Where the thumb belongs for the text: it covers the visible rows' share of the track, and
    // its top divides the rest of the track as the rows above the page divide the rows that can
    // be above it (the position the view gives the bar is the bottom row less the visible rows).
    Span ThumbForTheText() {
        int bottom = 0;
        int current = 0;
        int visible = 0;
        frame->output_view->output_text.GetScrollInfo(&bottom, &current, &visible);
        GdkRectangle track;
        gtk_range_get_range_rect(Bar(), &track);
        const int length = track.height * visible / current;
        const int above = std::min(std::max(bottom - visible, 0), current - visible);
        const int top = track.y + (track.height - length) * above / (current - visible);
        return {top, top + length};
    }

    // The thumb on the screen: the run of dark pixels down the middle of the light track.
    Span ThumbOnScreen() {
        const wxImage bar = ScreenImage(&frame->output_view->scroll_bar);
        const int x = bar.GetWidth() / 2;
        Span s{-1, -1};
        for (int y = 0; y < bar.GetHeight(); ++y) {
            const int grey = (bar.GetRed(x, y) + bar.GetGreen(x, y) + bar.GetBlue(x, y)) / 3;
            if (grey < 0xa8) {
                if (s.start < 0) s.start = y;
                s.end = y + 1;
            }
        }
        return s;
    }

    // GTK's thumb stands for the text, and the screen shows it there (within its margins).
    void ExpectThumbForTheText() {
        const Span wanted = ThumbForTheText();
        EXPECT_TRUE(
            WaitFor("the thumb laid out for the text", [&] { return ThumbLaidOut() == wanted; }))
            << Describe(ThumbLaidOut()) << " laid out, " << Describe(wanted) << " wanted";
        Span shown;
        EXPECT_TRUE(WaitFor("the thumb on screen where it is laid out",
                            [&] {
                                shown = ThumbOnScreen();
                                return shown.start >= wanted.start && shown.end <= wanted.end &&
                                       shown.end - shown.start >= (wanted.end - wanted.start) - 8;
                            }))
            << Describe(shown) << " on screen, " << Describe(wanted) << " laid out";
    }

    void Press(int key, int modifiers) {
        PointAtInputLine();
        sim.Char(key, modifiers);
    }
};

TEST_F(ScrollThumbTest, ThumbStandsForTheTextAfterEveryRelayout) {
    const wxSize start = frame->GetClientSize();
    auto resize_small_and_back = [&] {
        ResizeClientTo(start.x, 120);
        ASSERT_FALSE(frame->output_view->scroll_bar.IsShown()) << "too low for the bar";
        ResizeClientTo(start.x, start.y);
    };
    const int font = shared_font_size;
    const int input = current_profile->input_height;
    const struct {
        const char* name;
        int button_display;
        bool scroll_back_first;
        std::function<void()> change, undo;
        std::function<bool()> changed;  // when the change has been laid out
    } cases[] = {
        {"button bar on, resized small and back", 1, false, resize_small_and_back, [] {},
         [] { return true; }},
        {"button bar off, resized small and back", 0, false, resize_small_and_back, [] {},
         [] { return true; }},
        // The relayout returns the view to the newest line.
        {"scrolled back, resized small and back", 0, true, resize_small_and_back, [] {},
         [] { return true; }},
        {"font one size bigger, and back", 0, false, [&] { Press('=', wxMOD_CONTROL); },
         [&] { Press('-', wxMOD_CONTROL); }, [&] { return shared_font_size == font + 1; }},
        {"input line one step higher, and back", 0, false,
         [&] { Press(']', wxMOD_CONTROL | wxMOD_SHIFT); },
         [&] { Press('[', wxMOD_CONTROL | wxMOD_SHIFT); },
         [&] { return current_profile->input_height == input + 12; }},
        {"gauges off, and on", 0, false, [&] { Press('p', wxMOD_CONTROL); },
         [&] { Press('p', wxMOD_CONTROL); }, [] { return current_profile->hp_display == 0; }},
    };
    for (int i = 0; i < 150; ++i) {
        frame->Print(
            ("line " + std::to_string(i) + " of text that fills the view twice\n").c_str());
    }
    frame->output_view->RefreshText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        current_profile->button_display = c.button_display;
        frame->LayoutChildren();
        ExpectThumbForTheText();
        RunToolkitFor(50);
        const Span before = ThumbOnScreen();
        ASSERT_GT(before.end - before.start, 40) << "a thumb longer than its least length";

        if (c.scroll_back_first) {
            frame->StopFollowing();
            frame->PageUp();
            ExpectThumbForTheText();
            ASSERT_FALSE(ThumbOnScreen() == before) << "the thumb moved up";
        }
        c.change();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitFor("the change laid out", c.changed));
        if (frame->output_view->scroll_bar.IsShown()) ExpectThumbForTheText();
        c.undo();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitFor("the change undone", [&] {
            return frame->GetClientSize() == start && shared_font_size == font &&
                   current_profile->input_height == input && current_profile->hp_display == 1;
        }));
        ExpectThumbForTheText();
        EXPECT_TRUE(
            WaitFor("the thumb on screen as before", [&] { return ThumbOnScreen() == before; }))
            << Describe(ThumbOnScreen()) << " on screen, " << Describe(before) << " before";
    }
}

}  // namespace
