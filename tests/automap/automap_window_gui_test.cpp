// The automap window: cell size and profile, the map tag's slide and its animation, the area
// name, the bitmap and the painted view.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <memory>
#include <string>

#include "automap/automap_window.h"
#include "automap/map_drawing.h"
#include "core/profile.h"
#include "core/settings.h"
#include "tests/automap/window_pictures.h"
#include "tests/support/gui_test_support.h"
#include "ui/main_frame.h"

namespace {

// Packs a pixel as 0xRRGGBB so it compares directly with the hex colours in the tests.
int pixel(const wxImage& image, int x, int y) {
    return (image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y);
}

// wxImage data holds three bytes per pixel and no alpha, so width * height * 3 bytes cover the
// whole picture.
bool all_black(const wxImage& image) {
    const unsigned char* data = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight() * 3; ++i)
        if (data[i] != 0) return false;
    return true;
}

// A hidden frame to parent the window, and a profile of our own as the current one. No main
// frame exists, so the player counts as logged out.
class AutomapWindowTest : public testing::Test {
protected:
    // With no main frame the window sees the player as logged out; the fixture's own profile takes
    // the place of the current one so that size reads and writes land in profile_.
    void SetUp() override {
        ASSERT_EQ(nullptr, main_frame);
        saved_profile_ = current_profile;
        current_profile = &profile_;
        parent_ = new wxFrame(nullptr, wxID_ANY, "automap test");
    }
    void TearDown() override {
        // Destroying the parent also takes any child window the test did not destroy itself.
        parent_->Destroy();
        current_profile = saved_profile_;
    }
    // The size goes into the profile before construction because the constructor takes its cell
    // size from the current profile.
    AutomapWindow* MakeWindow(int stored_size) {
        profile_.automap_size = stored_size;
        return new AutomapWindow(parent_, wxID_ANY);
    }
    static wxImage MapImage(AutomapWindow* window) { return window_map_image(window); }
    static wxImage Painted(AutomapWindow* window, bool logged_in) {
        return window_painted_image(window, logged_in);
    }

    Profile profile_{1};
    Profile* saved_profile_ = nullptr;
    wxFrame* parent_ = nullptr;
};

// Stored sizes are clamped to 5..41: 3 and -7 give 5, and 400 gives 41. The view is 18c + 1 wide
// and the bitmap 23c square, so c = 11 gives 199 and 253. The clamped size is written back to the
// profile, and a new window has no repaint pending.
TEST_F(AutomapWindowTest, CellSizeFromTheProfile) {
    struct Case {
        int stored;
        int cell_size;
    };
    for (Case k :
         {Case{3, 5}, Case{10, 10}, Case{11, 11}, Case{41, 41}, Case{400, 41}, Case{-7, 5}}) {
        SCOPED_TRACE(k.stored);
        AutomapWindow* window = MakeWindow(k.stored);
        EXPECT_EQ(k.cell_size, window->cell_size);
        EXPECT_EQ(18 * k.cell_size + 1, window->view_width);
        EXPECT_EQ(23 * k.cell_size, window->bitmap_side);
        EXPECT_EQ(k.cell_size, profile_.automap_size) << "the profile holds the size in use";
        ASSERT_TRUE(window->bitmap);
        EXPECT_EQ(window->bitmap_side, window->bitmap->GetWidth());
        EXPECT_EQ(window->bitmap_side, window->bitmap->GetHeight());
        EXPECT_EQ(0, window->repaint_pending);
        window->Destroy();
    }
    // With no current profile, the constructor falls back to the default size.
    current_profile = nullptr;
    AutomapWindow* window = new AutomapWindow(parent_, wxID_ANY);
    EXPECT_EQ(AutomapWindow::kDefaultCellSize, window->cell_size);
    window->Destroy();
}

// Grow and Shrink step by two and stop at the bounds: 11 shrinks to 9, 6 and 7 shrink to 5, and 40
// grows to 41. Each case also checks that the profile, view width and bitmap follow the new size.
TEST_F(AutomapWindowTest, SizeOperations) {
    struct Case {
        const char* name;
        int start;
        void (*operation)(AutomapWindow*);
        int result;
    };
    const Case cases[] = {
        {"set 10", 11, [](AutomapWindow* w) { w->SetCellSize(10); }, 11},
        {"set 15", 11, [](AutomapWindow* w) { w->SetCellSize(15); }, 15},
        {"set 7", 11, [](AutomapWindow* w) { w->SetCellSize(7); }, 7},
        {"set above the bound", 11, [](AutomapWindow* w) { w->SetCellSize(400); }, 41},
        {"set below the floor", 11, [](AutomapWindow* w) { w->SetCellSize(-10); }, 5},
        {"shrink at 5", 5, [](AutomapWindow* w) { w->Shrink(); }, 5},
        {"shrink at 6", 6, [](AutomapWindow* w) { w->Shrink(); }, 5},
        {"shrink at 7", 7, [](AutomapWindow* w) { w->Shrink(); }, 5},
        {"shrink at 11", 11, [](AutomapWindow* w) { w->Shrink(); }, 9},
        {"grow at 15", 15, [](AutomapWindow* w) { w->Grow(); }, 17},
        {"grow at 10", 10, [](AutomapWindow* w) { w->Grow(); }, 12},
        {"grow at 40", 40, [](AutomapWindow* w) { w->Grow(); }, 41},
        {"grow at the bound", 41, [](AutomapWindow* w) { w->Grow(); }, 41},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AutomapWindow* window = MakeWindow(k.start);
        k.operation(window);
        EXPECT_EQ(k.result, window->cell_size);
        EXPECT_EQ(k.result, profile_.automap_size);
        EXPECT_EQ(18 * k.result + 1, window->view_width);
        ASSERT_TRUE(window->bitmap);
        EXPECT_EQ(23 * k.result, window->bitmap->GetWidth());
        EXPECT_EQ(1, window->repaint_pending) << "every size change redraws";
        window->Destroy();
    }
}

// Letters A to H slide by two cells in one of eight directions ("E" at c = 11 gives -22, 22). Any
// other first byte, a lowercase letter or an empty body gives no slide, but every tag still asks
// for a repaint.
TEST_F(AutomapWindowTest, SlideByLetter) {
    struct Case {
        const char* body;
        int slide_x;  // in cells of the cell size
        int slide_y;
    };
    const Case cases[] = {
        {"A", 0, 2},  {"B", -2, 0}, {"C", 0, -2}, {"D", 2, 0}, {"E", -2, 2}, {"F", -2, -2},
        {"G", 2, -2}, {"H", 2, 2},  {"Z", 0, 0},  {"a", 0, 0}, {"", 0, 0},
    };
    AutomapWindow* window = MakeWindow(11);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.body);
        window->OnMapTag(k.body, static_cast<int>(std::string(k.body).size()));
        EXPECT_EQ(k.slide_x * 11, window->slide_x);
        EXPECT_EQ(k.slide_y * 11, window->slide_y);
        EXPECT_EQ(1, window->repaint_pending);
    }
    window->Destroy();
}

// "A" at c = 11 starts slide_y at 22, and each tick moves it 2 towards zero. That takes eleven
// ticks, and the eleventh ends the animation.
TEST_F(AutomapWindowTest, AnimationSlidesBackOverTicks) {
    AutomapWindow* window = MakeWindow(11);
    window->OnMapTag("A", 1);
    ASSERT_EQ(22, window->slide_y);
    for (int expected = 20; expected >= 0; expected -= 2) {
        EXPECT_EQ(1, window->repaint_pending) << "before the tick to " << expected;
        window->AnimateStep();
        EXPECT_EQ(expected, window->slide_y);
        EXPECT_EQ(0, window->slide_x);
    }
    EXPECT_EQ(0, window->repaint_pending) << "the eleventh tick ends the animation";
    window->AnimateStep();
    EXPECT_EQ(0, window->slide_y);

    // Odd steps clamp at zero from either side: c = 15 steps by 3 and "F" slides by -30, -30.
    window->SetCellSize(15);
    window->OnMapTag("F", 1);
    int ticks = 0;
    // The 100-tick bound stops the test if the animation never ends.
    while (window->repaint_pending && ticks < 100) {
        window->AnimateStep();
        ++ticks;
        // slide_x starts at -30 and must never pass zero on the way back.
        EXPECT_LE(window->slide_x, 0);
    }
    // At c = 15 the step is 3, so -30 reaches zero in ten ticks.
    EXPECT_EQ(10, ticks);
    EXPECT_EQ(0, window->slide_x);
    EXPECT_EQ(0, window->slide_y);

    // No slide: the next tick shows the new map once and stops.
    window->OnMapTag("X", 1);
    // A tag with no slide still leaves a repaint pending, which the next tick clears.
    window->AnimateStep();
    EXPECT_EQ(0, window->repaint_pending);
    window->Destroy();
}

// The first letter sets the slide ("B" gives -22 at c = 11), and the rows after it are expected to
// put terrain 3 and room 5 into cell (1, 1).
TEST_F(AutomapWindowTest, MapTagFillsTheGridAndClearMapEmptiesIt) {
    AutomapWindow* window = MakeWindow(11);
    std::string body = "B";
    for (int k = 0; k < 47; ++k) body += "@@@@@@@@@@@@\n";
    body += "CBEA";
    window->OnMapTag(body.c_str(), static_cast<int>(body.size()));
    EXPECT_EQ(3, window->grid[1][1].terrain);
    EXPECT_EQ(5, window->grid[1][1].room);
    EXPECT_EQ(-22, window->slide_x);

    // A new map replaces the old one as a whole.
    window->OnMapTag("C", 1);
    // The one-byte tag carries no grid rows, yet the earlier room is gone, so a tag never merges
    // with the old map.
    EXPECT_EQ(0, window->grid[1][1].room);

    window->grid[5][5].room = 9;
    window->grid[4][4].link = 3;
    window->slide_y = 7;
    // ClearMap zeroes rooms, links and both slides, and asks for a repaint.
    window->ClearMap();
    EXPECT_EQ(0, window->grid[5][5].room);
    EXPECT_EQ(0, window->grid[4][4].link);
    EXPECT_EQ(0, window->slide_x);
    EXPECT_EQ(0, window->slide_y);
    EXPECT_EQ(1, window->repaint_pending);
    window->Destroy();
}

TEST_F(AutomapWindowTest, AreaNameKeepsItsBytes) {
    AutomapWindow* window = MakeWindow(11);
    EXPECT_TRUE(window->area_name.empty());
    // The name holds a byte above 0x7f, which must come back unchanged from To8BitData.
    window->SetAreaName("Caf\xe9 of the North");
    EXPECT_EQ(std::string("Caf\xe9 of the North"), std::string(window->area_name.To8BitData()));
    window->ClearMap();
    EXPECT_EQ(std::string("Caf\xe9 of the North"), std::string(window->area_name.To8BitData()))
        << "the area name survives a cleared map";
    // A null name empties the stored name.
    window->SetAreaName(nullptr);
    EXPECT_TRUE(window->area_name.empty());
    window->Destroy();
}

// While logged out, Redraw leaves the bitmap black even with a room in the grid, but still marks a
// repaint.
TEST_F(AutomapWindowTest, LoggedOutRedrawIsBlack) {
    AutomapWindow* window = MakeWindow(11);
    window->grid[11][11] = MapCell{31, 7, 3, 0, 0};
    window->grid[12][11].link = LINK_CLOSED;
    window->Redraw();
    EXPECT_EQ(1, window->repaint_pending);
    EXPECT_TRUE(all_black(MapImage(window)));
    window->Destroy();
}

TEST_F(AutomapWindowTest, PaintedViewFrameMapAndMarker) {
    AutomapWindow* window = MakeWindow(11);
    window->Redraw();
    const int w = window->view_width;  // 199
    const int h = w + AutomapWindow::kHeaderHeight;

    // Logged out: a one-pixel white frame runs around the view, with a white line under the
    // header, and nothing is drawn at the marker.
    wxImage plain = Painted(window, false);
    for (int i = 0; i < w; ++i) {
        EXPECT_EQ(0xffffff, pixel(plain, i, 0));
        EXPECT_EQ(0xffffff, pixel(plain, i, AutomapWindow::kHeaderHeight));
        EXPECT_EQ(0xffffff, pixel(plain, i, h - 1));
    }
    for (int j = 0; j < h; ++j) {
        EXPECT_EQ(0xffffff, pixel(plain, 0, j));
        EXPECT_EQ(0xffffff, pixel(plain, w - 1, j));
    }
    const int mx = w / 2 + 1;
    const int my = w / 2 + AutomapWindow::kHeaderHeight + 1;
    EXPECT_EQ(0, pixel(plain, mx, my - 5)) << "no marker while logged out";
    EXPECT_EQ(0, pixel(plain, 2, 30));

    // Logged in: a red diamond of radius c / 2 (5 at c = 11) is drawn around the centre, as an
    // outline only, so the centre pixel stays black.
    wxImage marked = Painted(window, true);
    const int r = window->cell_size / 2;
    for (auto [dx, dy] : {std::pair{0, -r}, {r, 0}, {0, r}, {-r, 0}, {2, 2 - r}, {-2, r - 2}})
        EXPECT_EQ(0xff0000, pixel(marked, mx + dx, my + dy)) << dx << "," << dy;
    EXPECT_EQ(0, pixel(marked, mx, my));

    // The centre room lands under the marker; a slide shows the room it came from.
    window->grid[11][11] = MapCell{3, 0, 1, 0, 0};   // #00ff00
    window->grid[13][11] = MapCell{18, 0, 1, 0, 0};  // #0000a0
    MapCanvas rooms(window->bitmap_side, window->bitmap_side);
    AutomapWindow::DrawRooms(rooms, window->grid, window->cell_size);
    // The bitmap is taken out of the memory DC while the canvas is copied into it, then put back
    // so painting reads the new picture.
    window->memory_dc.SelectObject(wxNullBitmap);
    rooms.CopyTo(*window->bitmap);
    window->memory_dc.SelectObject(*window->bitmap);
    auto in_room = [](int colour, unsigned terrain) {
        wxColour dark, base, light;
        AutomapWindow::GetTerrainColours(terrain, &dark, &base, &light);
        wxColour found = rgb_colour(colour);
        return found == dark || found == base || found == light;
    };
    // Bitmap column 119, two pixels inside the centre room's square (clear of the blend strip
    // towards its empty left neighbour), shows at window column 1 + 119 - 28.
    const int view_left = window->bitmap_side / 2 - w / 2 + 1;
    // view_left = 253 / 2 - 199 / 2 + 1 = 28, so wx = 92.
    const int wx = 1 + 119 - view_left;
    wxImage at_rest = Painted(window, true);
    EXPECT_TRUE(in_room(pixel(at_rest, wx, my - 3), 3)) << std::hex << pixel(at_rest, wx, my - 3);
    // A slide of 22 shifts the view two cells, so the same window column shows bitmap column 141,
    // inside the square of the room at (13, 11).
    window->slide_x = 22;
    wxImage sliding = Painted(window, true);
    EXPECT_TRUE(in_room(pixel(sliding, wx, my - 3), 18)) << std::hex << pixel(sliding, wx, my - 3);
    window->Destroy();
}

TEST_F(AutomapWindowTest, NoBitmapIsSafe) {
    AutomapWindow* window = MakeWindow(11);
    // The bitmap leaves the DC before it is freed, so the DC never holds a freed bitmap.
    window->memory_dc.SelectObject(wxNullBitmap);
    window->bitmap.reset();
    window->Redraw();
    EXPECT_EQ(1, window->repaint_pending);
    wxImage painted = Painted(window, true);
    // Without a bitmap the inside of the view stays black while the white frame is still drawn.
    EXPECT_EQ(0, pixel(painted, 50, 50));
    EXPECT_EQ(0xffffff, pixel(painted, 0, 0));
    window->Destroy();
}

}  // namespace

namespace {

// The map inside the real frame: logged in, Redraw draws the layers.
TEST(AutomapWindowInFrame, LoggedInRedrawDrawsTheMap) {
    // Here a main frame exists, so its logged_in flag decides whether Redraw draws.
    MainFrame* frame = CreateTestFrame();
    ASSERT_NE(nullptr, frame->automap);
    AutomapWindow* window = frame->automap;
    window->grid[11][11] = MapCell{3, 0, 1, 0, 0};
    frame->logged_in = 0;
    window->Redraw();
    EXPECT_TRUE(all_black(window_map_image(window)));

    frame->logged_in = 1;
    window->Redraw();
    wxImage image = window_map_image(window);
    // Two pixels inside the centre room's square: its colour #00ff00 or its dark shade #00e500.
    const int inside = 11 * window->cell_size + 1 - window->cell_size / 2 + 2;
    const int colour = pixel(image, inside, window->bitmap_side / 2);
    // The pixel may be a speckle, but terrain 3's light shade equals its base colour, so these two
    // values cover all three shades.
    EXPECT_TRUE(colour == 0x00ff00 || colour == 0x00e500) << std::hex << colour;
    DestroyTestFrame();
}

}  // namespace
