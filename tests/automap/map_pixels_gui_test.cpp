// The map's pictures, pixel for pixel, against fingerprints recorded from a drawing known to be
// right: after each layer (rooms, edges, paths, markers, exits), the window's redrawn bitmap, and
// the painted window (header, frame, map view at rest and mid-slide, player marker), for every
// grid of map_test_grids.h at every cell size below, odd and even.
//
// The one part of the picture the map leaves to the toolkit is the inside of the colour blends
// across open links (a linear gradient fill). A blend pixel that nothing drawn later covers is
// "free": the fingerprint records that it is free but not its colour, so the blend arithmetic may
// change while every other pixel, and every blend pixel a later layer draws over, must stay.
//
// QUARROW_MAP_PIXELS_DUMP=<folder> writes each picture whose fingerprint differs as PNG (and a
// copy with its free pixels in magenta); QUARROW_MAP_PIXELS_DUMP_ALL=1 writes every picture.
// QUARROW_MAP_PIXELS_RECORD=<file> appends the fingerprints computed instead of comparing them.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "automap/automap_window.h"
#include "automap/map_canvas.h"
#include "tests/automap/map_test_grids.h"
#include "tests/automap/window_pictures.h"
#include "tests/support/gui_test_support.h"
#include "ui/main_frame.h"

namespace {

using map_test_grids::NamedGrid;

constexpr int kCellSizes[] = {5, 7, 10, 11, 12, 15, 41};
constexpr int kLayers = 5;
const char* const kLayerNames[kLayers] = {"rooms", "edges", "paths", "markers", "exits"};

// A picture as 0xRRGGBB per pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Per pixel: 1 where the picture shows a blend pixel that nothing drawn later covered.
using FreeMask = std::vector<char>;

Picture from_image(const wxImage& image) {
    Picture picture{image.GetWidth(), image.GetHeight(), {}};
    const unsigned char* rgb = image.GetData();
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (size_t i = 0; i < picture.pixels.size(); ++i, rgb += 3) {
        picture.pixels[i] = (uint32_t{rgb[0]} << 16) | (uint32_t{rgb[1]} << 8) | rgb[2];
    }
    return picture;
}

wxImage to_image(const Picture& picture, const FreeMask* free) {
    wxImage image(picture.width, picture.height);
    unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < picture.pixels.size(); ++i, rgb += 3) {
        uint32_t pixel = free && (*free)[i] ? 0xff00ffu : picture.pixels[i];
        rgb[0] = static_cast<unsigned char>(pixel >> 16);
        rgb[1] = static_cast<unsigned char>(pixel >> 8);
        rgb[2] = static_cast<unsigned char>(pixel);
    }
    return image;
}

// 64-bit FNV-1a over the size and, per pixel, either the free mark or the colour.
uint64_t fingerprint(const Picture& picture, const FreeMask& free) {
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](unsigned byte) {
        hash ^= byte & 0xffu;
        hash *= 1099511628211ull;
    };
    for (int value : {picture.width, picture.height}) {
        for (int shift = 0; shift < 32; shift += 8) add(static_cast<unsigned>(value) >> shift);
    }
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        if (free[i]) {
            add(1);
            continue;
        }
        add(0);
        add(picture.pixels[i] >> 16);
        add(picture.pixels[i] >> 8);
        add(picture.pixels[i]);
    }
    return hash;
}

// ---- Drawing the layers ---------------------------------------------------------------------

Picture from_canvas(const MapCanvas& canvas) {
    return Picture{canvas.width(), canvas.height(), canvas.pixels()};
}

using Step = void (*)(MapCanvas&, const MapGrid&, int);
// What is drawn after the blends, by the end of each layer: the rest of the rooms layer, then
// one layer each.
const std::vector<Step> kAfterBlends[kLayers] = {
    {&AutomapWindow::DrawCornerBlends, &AutomapWindow::DrawSpeckles},
    {&AutomapWindow::DrawTerrainEdges},
    {&AutomapWindow::DrawPaths},
    {&AutomapWindow::DrawMarkers},
    {&AutomapWindow::DrawExits},
};

struct LayerRun {
    std::array<Picture, kLayers> pictures;
    std::array<FreeMask, kLayers> free;
};

// Pixels some steps paint, found by drawing them onto two backgrounds no step leaves alike.
class Coverage {
public:
    explicit Coverage(int side)
        : a_(side, side, kBackgrounds[0]), b_(side, side, kBackgrounds[1]) {}
    void Draw(Step step, const MapGrid& grid, int c) {
        step(a_, grid, c);
        step(b_, grid, c);
    }
    bool At(size_t i) const {
        return a_.pixels()[i] != kBackgrounds[0] || b_.pixels()[i] != kBackgrounds[1];
    }

private:
    static constexpr uint32_t kBackgrounds[2] = {0xff00ff, 0x01fe02};
    MapCanvas a_;
    MapCanvas b_;
};

// The five layers drawn one after the other onto black, the picture taken after each, and the
// blend pixels that nothing drawn later covered by then.
LayerRun run_layers(const MapGrid& grid, int c) {
    const int side = MAP_GRID_SIZE * c;
    LayerRun run;
    MapCanvas canvas(side, side);
    AutomapWindow::DrawRoomSquares(canvas, grid, c);
    AutomapWindow::DrawLinkBlends(canvas, grid, c);
    Coverage blends(side);
    blends.Draw(&AutomapWindow::DrawLinkBlends, grid, c);
    Coverage later(side);
    for (size_t k = 0; k < kLayers; ++k) {
        for (Step step : kAfterBlends[k]) {
            step(canvas, grid, c);
            later.Draw(step, grid, c);
        }
        run.pictures[k] = from_canvas(canvas);
        FreeMask& free = run.free[k];
        free.resize(canvas.pixels().size());
        for (size_t i = 0; i < free.size(); ++i) free[i] = blends.At(i) && !later.At(i);
    }
    return run;
}

// ---- The window ---------------------------------------------------------------------------

Picture redrawn(AutomapWindow* window) {
    window->Redraw();
    return from_image(window_map_image(window));
}

Picture painted(AutomapWindow* window, bool logged_in) {
    return from_image(window_painted_image(window, logged_in));
}

// The free pixels of the bitmap where the window shows them, less the player marker.
FreeMask free_in_window(const AutomapWindow* window, const FreeMask& bitmap_free,
                        const Picture& marked, const Picture& unmarked) {
    const int w = window->view_width;
    const int s = window->bitmap_side;
    const int left = s / 2 + window->slide_x - w / 2 + 1;
    const int top = s / 2 + window->slide_y - w / 2 + 1;
    FreeMask free(marked.pixels.size(), 0);
    for (int y = AutomapWindow::kHeaderHeight + 1; y < marked.height - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            const size_t i = static_cast<size_t>(y) * marked.width + x;
            const int bx = left + x - 1;
            const int by = top + y - AutomapWindow::kHeaderHeight - 1;
            free[i] = bitmap_free[static_cast<size_t>(by) * s + bx] &&
                      marked.pixels[i] == unmarked.pixels[i];
        }
    }
    return free;
}

// ---- Recorded fingerprints ----------------------------------------------------------------

std::string data_path() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/') + 1) + "map_pixels.fingerprints";
}

// "grid size picture" -> fingerprint.
const std::map<std::string, uint64_t>& recorded() {
    static const std::map<std::string, uint64_t> prints = [] {
        std::map<std::string, uint64_t> result;
        std::ifstream in(data_path());
        std::string grid, size, picture, hex;
        while (in >> grid >> size >> picture >> hex) {
            result[grid + " " + size + " " + picture] = std::stoull(hex, nullptr, 16);
        }
        return result;
    }();
    return prints;
}

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

void dump(const std::string& key, const Picture& picture, const FreeMask& free) {
    const char* folder = env("QUARROW_MAP_PIXELS_DUMP");
    if (!folder) return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    std::string base = std::string(folder) + "/" + key;
    for (char& ch : base) {
        if (ch == ' ') ch = '-';
    }
    to_image(picture, nullptr).SaveFile(base + ".png", wxBITMAP_TYPE_PNG);
    to_image(picture, &free).SaveFile(base + "-free.png", wxBITMAP_TYPE_PNG);
}

void check(const std::string& key, const Picture& picture, const FreeMask& free) {
    const uint64_t print = fingerprint(picture, free);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(print));
    if (const char* record = env("QUARROW_MAP_PIXELS_RECORD")) {
        std::ofstream(record, std::ios::app) << key << " " << hex << "\n";
        return;
    }
    auto found = recorded().find(key);
    if (found == recorded().end()) {
        ADD_FAILURE() << "no fingerprint recorded for " << key << " (" << data_path() << ")";
        dump(key, picture, free);
    } else if (found->second != print) {
        ADD_FAILURE() << key << " differs from the recorded picture: " << hex;
        dump(key, picture, free);
    } else if (env("QUARROW_MAP_PIXELS_DUMP_ALL")) {
        dump(key, picture, free);
    }
}

// ---- The test -----------------------------------------------------------------------------

const std::vector<NamedGrid>& grids() {
    static const std::vector<NamedGrid> all = map_test_grids::fingerprint_grids();
    return all;
}

std::vector<std::string> grid_names() {
    std::vector<std::string> names;
    for (const NamedGrid& grid : grids()) names.push_back(grid.name);
    return names;
}

class MapPixels : public testing::TestWithParam<std::string> {};

TEST_P(MapPixels, SameAsRecorded) {
    const NamedGrid* grid = nullptr;
    for (const NamedGrid& candidate : grids()) {
        if (candidate.name == GetParam()) grid = &candidate;
    }
    ASSERT_NE(nullptr, grid);
    MainFrame* frame = CreateTestFrame();
    frame->logged_in = 1;
    AutomapWindow* window = frame->automap;
    window->SetAreaName(nullptr);  // the header's text is the toolkit's font rendering
    for (int x = 0; x < MAP_GRID_SIZE; ++x) {
        for (int y = 0; y < MAP_GRID_SIZE; ++y) window->grid[x][y] = grid->grid[x][y];
    }

    for (int c : kCellSizes) {
        SCOPED_TRACE("cell size " + std::to_string(c));
        const std::string prefix = grid->name + " " + std::to_string(c) + " ";
        const LayerRun run = run_layers(grid->grid, c);
        for (size_t k = 0; k < kLayers; ++k) {
            check(prefix + kLayerNames[k], run.pictures[k], run.free[k]);
        }

        // Even sizes come only from a stored profile, so the size is set directly.
        window->cell_size = c;
        window->AllocateBitmap();
        window->slide_x = window->slide_y = 0;
        const Picture bitmap = redrawn(window);
        EXPECT_TRUE(bitmap.pixels == run.pictures[kLayers - 1].pixels)
            << "the redrawn bitmap is the five layers on black";
        check(prefix + "redraw", bitmap, run.free[kLayers - 1]);

        // At rest, and on the first tick of a move down and to the left.
        struct View {
            const char* name;
            int slide_x, slide_y;
        };
        for (View view : {View{"painted", 0, 0}, View{"painted-slide", 2 * c, -2 * c}}) {
            window->slide_x = view.slide_x;
            window->slide_y = view.slide_y;
            const Picture marked = painted(window, true);
            const Picture unmarked = painted(window, false);
            check(prefix + view.name, marked,
                  free_in_window(window, run.free[kLayers - 1], marked, unmarked));
        }
    }
    DestroyTestFrame();
}

INSTANTIATE_TEST_SUITE_P(Grids, MapPixels, testing::ValuesIn(grid_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
