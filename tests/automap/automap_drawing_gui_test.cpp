// The layers of the map picture, drawn into a picture in memory and checked pixel by pixel.
#include <gtest/gtest.h>

#include <vector>

#include "automap/automap_window.h"
#include "automap/map_canvas.h"
#include "automap/map_drawing.h"
#include "automap/map_random.h"
#include "automap/terrain_colours.h"

namespace {

constexpr int kWhite = 0xffffff;
constexpr int kBlack = 0x000000;
constexpr int kRoadCentre = 0x5c3317;
constexpr int kRoadEdge = 0x734a12;

// Geometry of the bitmap: a cell's centre pixel.
int centre(int index, int c) { return index * c + 1 + c / 2; }

// A picture of the map's size in memory; Pixel() reads it back.
class Canvas {
public:
    explicit Canvas(int c, int background = kBlack, int side = 0)
        : picture_(side ? side : MAP_GRID_SIZE * c, side ? side : MAP_GRID_SIZE * c,
                   static_cast<uint32_t>(background)) {}
    MapCanvas& picture() { return picture_; }
    int Pixel(int x, int y) const { return static_cast<int>(picture_.Pixel(x, y)); }
    bool AllBlack() const {
        for (uint32_t pixel : picture_.pixels())
            if (pixel != 0) return false;
        return true;
    }

private:
    MapCanvas picture_;
};

MapCell room(int terrain, int flags, int word) { return MapCell{terrain, flags, word, 0, 0}; }

void clear(MapGrid& grid) {
    for (auto& column : grid)
        for (auto& cell : column) cell = MapCell{};
}

TEST(MapRandom, FifteenBitSequenceFixedBySeed) {
    MapRandom random(1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051};
    for (int value : expected) EXPECT_EQ(value, random.Next());
    random.Seed(1);
    EXPECT_EQ(16838, random.Next());
    MapRandom zero(0);
    for (int i = 0; i < 1000; ++i) {
        int v = zero.Next();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, MapRandom::kMax);
    }
}

TEST(TerrainColours, TableAndDerivedShades) {
    struct Row {
        const char* name;
        unsigned code;
        int dark, base, light;
    };
    const Row rows[] = {
        {"default grey", 0, 0x393939, 0x404040, 0x4c4c4c},
        {"derived shades", 1, 0x735656, 0x806060, 0x997373},
        {"bright green", 3, 0x00e500, 0x00ff00, 0x00ff00},
        {"water has its own", 19, 0x00c0f0, 0x00f0f0, 0x80ffff},
        {"ice has its own", 24, 0xa0f0ff, 0xffffff, 0xc0ffff},
        {"fire has its own", 25, 0xe00000, 0xff2000, 0xffa000},
        {"white caps at 255", 31, 0xe5e5e5, 0xffffff, 0xffffff},
        {"black stays black", 23, 0x000000, 0x000000, 0x000000},
        {"code 32 is default", 32, 0x393939, 0x404040, 0x4c4c4c},
        {"code 40 is default", 40, 0x393939, 0x404040, 0x4c4c4c},
        {"negative code is default", static_cast<unsigned>(-3), 0x393939, 0x404040, 0x4c4c4c},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TerrainColours colours = terrain_colours(row.code);
        EXPECT_EQ(row.dark, colours.dark);
        EXPECT_EQ(row.base, colours.base);
        EXPECT_EQ(row.light, colours.light);
        wxColour dark, base, light;
        AutomapWindow::GetTerrainColours(row.code, &dark, &base, &light);
        EXPECT_EQ(rgb_colour(row.base), base);
        EXPECT_EQ(rgb_colour(row.dark), dark);
        EXPECT_EQ(rgb_colour(row.light), light);
    }
}

TEST(DrawGradientLine, ColoursStepFromTheStart) {
    Canvas canvas(1, kWhite, 8);
    draw_gradient_line(canvas.picture(), 0, 0, 3, 3, 0x000000, 0x804020);
    draw_gradient_line(canvas.picture(), 6, 6, 6, 6, 0x123456, 0xffffff);
    draw_gradient_line(canvas.picture(), 7, 0, 4, 3, 0xf0f0f0, 0x000000);
    EXPECT_EQ(0x000000, canvas.Pixel(0, 0));
    EXPECT_EQ(0x201008, canvas.Pixel(1, 1));
    EXPECT_EQ(0x402010, canvas.Pixel(2, 2));
    EXPECT_EQ(0x603018, canvas.Pixel(3, 3));
    EXPECT_EQ(kWhite, canvas.Pixel(4, 4)) << "ends at its end point";
    EXPECT_EQ(kWhite, canvas.Pixel(1, 0));
    EXPECT_EQ(0x123456, canvas.Pixel(6, 6)) << "a single point is the start colour";
    EXPECT_EQ(0xf0f0f0, canvas.Pixel(7, 0)) << "runs backwards along x as well";
    EXPECT_EQ(0xb4b4b4, canvas.Pixel(6, 1));
    EXPECT_EQ(0x3c3c3c, canvas.Pixel(4, 3));
}

TEST(DrawRooms, SquareInBaseColourWithSpeckles) {
    const int c = 11;
    MapGrid grid;
    grid[11][11] = room(1, 0, 77);
    // Closed links keep the blend strips towards the empty neighbours off the square's edges.
    grid[10][11].link = grid[12][11].link = grid[11][10].link = grid[11][12].link = LINK_CLOSED;
    Canvas canvas(c);
    AutomapWindow::DrawRooms(canvas.picture(), grid, c);

    const int left = 11 * c + 1 - c / 2;  // the square is 2c - 1 pixels wide, around the centre
    const int right = left + 2 * c - 2;
    // Its corner pixel belongs to the 3 by 3 blend of the corner cell: three black rooms and
    // this one, sampled at three quarters.
    EXPECT_EQ(0x483636, canvas.Pixel(left, left));
    EXPECT_EQ(0x483636, canvas.Pixel(right, right));
    for (int i = left + 1; i < right; ++i) {
        EXPECT_EQ(0x806060, canvas.Pixel(i, left)) << i;
        EXPECT_EQ(0x806060, canvas.Pixel(i, right)) << i;
        EXPECT_EQ(0x806060, canvas.Pixel(left, i)) << i;
        EXPECT_EQ(0x806060, canvas.Pixel(right, i)) << i;
    }
    EXPECT_EQ(kBlack, canvas.Pixel(left - 1, left + 3));
    EXPECT_EQ(kBlack, canvas.Pixel(right + 1, right - 3));

    // Eleven light then eleven dark speckles from the room word's sequence, inside the square.
    MapRandom random(77);
    const int span = 2 * c - 3;
    std::vector<std::pair<int, int>> light, dark;
    for (int i = 0; i < 22; ++i) {
        int px = left + 1 + (((random.Next() & 32767) * span) >> 15);
        int py = left + 1 + (((random.Next() & 32767) * span) >> 15);
        (i < 11 ? light : dark).push_back({px, py});
    }
    for (auto [px, py] : dark) EXPECT_EQ(0x735656, canvas.Pixel(px, py));
    for (auto [px, py] : light) {
        bool overdrawn = false;
        for (auto d : dark) overdrawn |= d == std::make_pair(px, py);
        if (!overdrawn) {
            EXPECT_EQ(0x997373, canvas.Pixel(px, py));
        }
    }
    int speckles = 0;
    for (int y = left + 1; y < right; ++y)
        for (int x = left + 1; x < right; ++x) speckles += canvas.Pixel(x, y) != 0x806060;
    EXPECT_GE(speckles, 12);
    EXPECT_LE(speckles, 22);

    // Redrawing gives the same texture.
    Canvas again(c);
    AutomapWindow::DrawRooms(again.picture(), grid, c);
    for (auto [px, py] : light) EXPECT_EQ(canvas.Pixel(px, py), again.Pixel(px, py));
}

TEST(DrawRooms, OpenLinkBlendsAndClosedLinkStaysBlack) {
    const int c = 11;
    const int gap = centre(12, c);  // the link's middle column, between the two squares
    const int row = centre(11, c);
    for (int code : {0, 1, 3, LINK_CLOSED}) {
        SCOPED_TRACE(code);
        MapGrid grid;
        grid[11][11] = room(3, 0, 1);   // #00ff00
        grid[13][11] = room(18, 0, 1);  // #0000a0
        grid[12][11].link = code;
        Canvas canvas(c);
        AutomapWindow::DrawRooms(canvas.picture(), grid, c);
        int pixel = canvas.Pixel(gap, row);
        if (code == LINK_CLOSED) {
            EXPECT_EQ(kBlack, pixel);
            continue;
        }
        // The 4-pixel strip runs from the left room's colour to the right room's.
        EXPECT_NE(kBlack, pixel);
        int green_left = (canvas.Pixel(gap - 1, row) >> 8) & 0xff;
        int green_gap = (pixel >> 8) & 0xff;
        int blue_gap = pixel & 0xff;
        int blue_right = canvas.Pixel(gap + 1, row) & 0xff;
        EXPECT_GT(green_left, green_gap);
        EXPECT_GT(green_gap, 0);
        EXPECT_GT(blue_gap, 0);
        EXPECT_GT(blue_right, blue_gap);
    }
}

TEST(DrawRooms, CornerBlendSamplesTheFourRooms) {
    const int c = 11;
    MapGrid grid;
    grid[11][11] = room(23, 0, 1);  // black top-left
    grid[13][11] = room(31, 0, 1);  // white top-right
    grid[11][13] = room(23, 0, 1);
    grid[13][13] = room(31, 0, 1);
    grid[12][11].link = LINK_CLOSED;  // keep the link strips out of the corner block
    grid[12][13].link = LINK_CLOSED;
    grid[11][12].link = LINK_CLOSED;
    grid[13][12].link = LINK_CLOSED;
    Canvas canvas(c, 0x123456);
    AutomapWindow::DrawRooms(canvas.picture(), grid, c);
    const int cx = centre(12, c);
    const int cy = centre(12, c);
    // Per channel: L = 0, R = 255 + (255 - 255) / 4 = 255, d = 63; the columns are 63, 126, 189.
    for (int yy = cy - 1; yy <= cy + 1; ++yy) {
        EXPECT_EQ(0x3f3f3f, canvas.Pixel(cx - 1, yy));
        EXPECT_EQ(0x7e7e7e, canvas.Pixel(cx, yy));
        EXPECT_EQ(0xbdbdbd, canvas.Pixel(cx + 1, yy));
    }
    // A corner with no room around it gets no block.
    EXPECT_EQ(0x123456, canvas.Pixel(centre(2, c), centre(2, c)));
}

TEST(DrawTerrainEdges, BevelTowardsMissingRoomsAndWallStubs) {
    const int c = 11;
    const int h = c / 2;
    MapGrid grid;
    grid[11][11] = room(5, 0, 1);  // alone: corner (12, 12) has only its top-left room
    grid[2][3].link = 1;           // a link with a code, no rooms near it
    grid[20][20].link = LINK_CLOSED | (LINK_CLOSED << 16);
    grid[20][19].link = 1;
    grid[21][20].link = LINK_CLOSED;
    Canvas canvas(c);
    AutomapWindow::DrawTerrainEdges(canvas.picture(), grid, c);

    int cx = centre(12, c);
    int cy = centre(12, c);
    // Top-right absent: the white edge runs from (cx, cy - h) down to the right.
    EXPECT_EQ(kWhite, canvas.Pixel(cx, cy - h));
    EXPECT_EQ(kWhite, canvas.Pixel(cx + h, cy));
    EXPECT_EQ(kBlack, canvas.Pixel(cx + h + 1, cy + 1)) << "the line stops short of its end";
    // Bottom-left absent: the mirror edge.
    EXPECT_EQ(kWhite, canvas.Pixel(cx - h, cy));
    // The triangle between them runs from the room's colour to black.
    EXPECT_EQ(0x008000, canvas.Pixel(cx - 1, cy - h));

    // Link (2, 3) gives stubs to corners (2, 2) below it... and (2, 4) above it.
    cx = centre(2, c);
    EXPECT_EQ(kWhite, canvas.Pixel(cx, centre(2, c) + h + 1));
    EXPECT_EQ(kWhite, canvas.Pixel(cx, centre(4, c) - h - 1));
    EXPECT_EQ(kBlack, canvas.Pixel(cx, centre(4, c) + h)) << "no link below (2, 4)";

    // Both codes closed: no bevel, but the stubs follow the links (both non-zero codes).
    cx = centre(20, c);
    cy = centre(20, c);
    EXPECT_EQ(kWhite, canvas.Pixel(cx, cy - h - 1));
    EXPECT_EQ(kWhite, canvas.Pixel(cx + h + 1, cy));
    EXPECT_EQ(kBlack, canvas.Pixel(cx - h - 1, cy));
}

TEST(DrawExits, LinesAcrossLinks) {
    const int c = 11;
    const int h = c / 2;
    MapGrid grid;
    grid[11][0].link = 2;             // vertical link on the top border
    grid[1][12].link = 3;             // vertical link
    grid[0][1].link = 2;              // horizontal link on the left border
    grid[12][11].link = LINK_CLOSED;  // horizontal link, closed
    grid[5][6].link = 1;              // other codes draw nothing here
    Canvas canvas(c);
    AutomapWindow::DrawExits(canvas.picture(), grid, c);

    const int x0 = 11 * c + 1;
    for (int x = x0; x < x0 + c; ++x) EXPECT_EQ(0x008000, canvas.Pixel(x, 1 + h)) << x;
    EXPECT_EQ(kBlack, canvas.Pixel(x0 + c, 1 + h));
    EXPECT_EQ(kBlack, canvas.Pixel(x0 - 1, 1 + h));
    EXPECT_EQ(kBlack, canvas.Pixel(x0, h));

    for (int x = 1 * c + 1; x < 2 * c + 1; ++x) EXPECT_EQ(0xc00000, canvas.Pixel(x, centre(12, c)));
    for (int y = c + 1; y < 2 * c + 1; ++y) EXPECT_EQ(0x008000, canvas.Pixel(centre(0, c), y));

    const int cx = centre(12, c);
    const int y0 = 11 * c + 1;
    for (int x = cx - 1; x <= cx + 1; ++x) {
        EXPECT_EQ(kWhite, canvas.Pixel(x, y0));
        EXPECT_EQ(kWhite, canvas.Pixel(x, y0 + c - 1));
        EXPECT_EQ(kBlack, canvas.Pixel(x, y0 + c));
    }
    EXPECT_EQ(kBlack, canvas.Pixel(cx - 2, y0 + h));
    EXPECT_EQ(kBlack, canvas.Pixel(cx + 2, y0 + h));
    for (int i = 0; i < c; ++i) EXPECT_EQ(kBlack, canvas.Pixel(5 * c + 1 + i, centre(6, c)));
}

TEST(DrawMarkers, EightPointedStar) {
    struct Case {
        int c;
        int radius;
        int diagonal;
    };
    for (Case k : {Case{11, 9, 6}, Case{5, 3, 2}}) {
        SCOPED_TRACE(k.c);
        MapGrid grid;
        grid[11][11] = room(0, 1, 1);
        grid[3][3] = room(0, 1, 0);  // no room, no star
        Canvas canvas(k.c, kWhite);
        AutomapWindow::DrawMarkers(canvas.picture(), grid, k.c);
        const int cx = centre(11, k.c);
        const int r = k.radius;
        const int q = k.diagonal;
        const int vertices[][2] = {{0, -r}, {-q, q}, {r, 0},  {-q, -q},
                                   {0, r},  {q, -q}, {-r, 0}, {q, q}};
        for (auto& v : vertices)
            EXPECT_EQ(kBlack, canvas.Pixel(cx + v[0], cx + v[1])) << v[0] << "," << v[1];
        EXPECT_EQ(kWhite, canvas.Pixel(cx, cx - r - 1));
        EXPECT_EQ(kWhite, canvas.Pixel(cx + r + 1, cx));
        EXPECT_EQ(kWhite, canvas.Pixel(centre(3, k.c), centre(3, k.c) - r));
    }
}

TEST(DrawPaths, WobblyRoadBandForAFixedSeed) {
    const int c = 11;
    MapGrid grid;
    grid[11][11] = room(0, 2, 1);
    grid[13][11] = room(0, 4, 2);  // seed 1 ^ 2 = 3
    Canvas canvas(c);
    AutomapWindow::DrawPaths(canvas.picture(), grid, c);

    // Centre row of the band, relative to the rooms' centre row, column by column from the left
    // room's centre, for seed 3.
    const int rows[] = {0,  0,  1,  1,  1,  0,  0,  0,  0,  0,  -1,
                        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0};
    const int cx = centre(12, c);
    const int cy = centre(11, c);
    EXPECT_EQ(kRoadCentre, canvas.Pixel(cx - c - 1, cy));
    EXPECT_EQ(kBlack, canvas.Pixel(cx - c - 1, cy - 1));
    for (int i = 0; i < 2 * c; ++i) {
        int x = cx - c + i;
        int t = cy + rows[i];
        SCOPED_TRACE(x);
        EXPECT_EQ(kRoadEdge, canvas.Pixel(x, t - 1));
        EXPECT_EQ(kRoadCentre, canvas.Pixel(x, t));
        EXPECT_EQ(kRoadEdge, canvas.Pixel(x, t + 1));
        EXPECT_EQ(kBlack, canvas.Pixel(x, t - 2));
        EXPECT_EQ(kBlack, canvas.Pixel(x, t + 2));
    }
    const int end = cx + c;
    EXPECT_EQ(kRoadEdge, canvas.Pixel(end, cy - 1));
    EXPECT_EQ(kRoadCentre, canvas.Pixel(end, cy));
    EXPECT_EQ(kRoadEdge, canvas.Pixel(end, cy + 1));
    EXPECT_EQ(kRoadCentre, canvas.Pixel(end + 1, cy));
    EXPECT_EQ(kBlack, canvas.Pixel(end + 2, cy));
}

TEST(DrawPaths, WhichRoadsAreDrawn) {
    const int c = 11;
    struct Case {
        const char* name;
        void (*setup)(MapGrid&);
        int x, y;  // a pixel on the road's centre
        bool drawn;
    };
    const Case cases[] = {
        {"horizontal road",
         [](MapGrid& g) {
             g[11][11] = room(0, 2, 5);
             g[13][11] = room(0, 2, 5);
         },
         centre(11, c), centre(11, c), true},
        {"closed link stops it",
         [](MapGrid& g) {
             g[11][11] = room(0, 2, 5);
             g[13][11] = room(0, 2, 5);
             g[12][11].link = LINK_CLOSED;
         },
         centre(11, c), centre(11, c), false},
        {"neighbour not on a road",
         [](MapGrid& g) {
             g[11][11] = room(0, 2, 5);
             g[13][11] = room(0, 1, 5);
         },
         centre(11, c), centre(11, c), false},
        {"vertical road",
         [](MapGrid& g) {
             g[11][11] = room(0, 6, 5);
             g[11][13] = room(0, 2, 9);
         },
         centre(11, c), centre(11, c) - 1, true},
        {"low diagonal",
         [](MapGrid& g) {
             g[13][11] = room(0, 2, 5);
             g[11][13] = room(0, 2, 9);
         },
         centre(12, c) - c, centre(12, c) + c, true},
        {"low diagonal closed",
         [](MapGrid& g) {
             g[13][11] = room(0, 2, 5);
             g[11][13] = room(0, 2, 9);
             g[12][12].link = LINK_CLOSED;
         },
         centre(12, c) - c, centre(12, c) + c, false},
        {"high diagonal",
         [](MapGrid& g) {
             g[11][11] = room(0, 2, 5);
             g[13][13] = room(0, 2, 9);
         },
         centre(12, c) + c, centre(12, c) + c, true},
        {"high diagonal closed, low code open",
         [](MapGrid& g) {
             g[11][11] = room(0, 2, 5);
             g[13][13] = room(0, 2, 9);
             g[12][12].link = LINK_CLOSED << 16;
         },
         centre(12, c) + c, centre(12, c) + c, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MapGrid grid;
        k.setup(grid);
        Canvas canvas(c);
        AutomapWindow::DrawPaths(canvas.picture(), grid, c);
        if (k.drawn) {
            EXPECT_EQ(kRoadCentre, canvas.Pixel(k.x, k.y));
        } else {
            EXPECT_TRUE(canvas.AllBlack());
        }
    }
}

// Every layer over a full, busy grid at the smallest and largest cell sizes: all drawing stays
// safe at the grid's borders, where some lines leave the bitmap.
TEST(DrawMapLayers, BusyGridAtEverySizeBound) {
    MapGrid grid;
    for (int x = 0; x < MAP_GRID_SIZE; ++x)
        for (int y = 0; y < MAP_GRID_SIZE; ++y) {
            if (x % 2 && y % 2)
                grid[x][y] = room((x + y) % 40 - 3, 7, x * 31 + y);
            else
                grid[x][y].link = (x * 7 + y) % 6 | (((x + y) % 6) << 16);
        }
    for (int c : {AutomapWindow::kMinCellSize, 12, AutomapWindow::kMaxCellSize}) {
        Canvas canvas(c);
        AutomapWindow::DrawMapLayers(canvas.picture(), grid, c);
        EXPECT_FALSE(canvas.AllBlack());
    }
    clear(grid);
    Canvas empty(11);
    AutomapWindow::DrawMapLayers(empty.picture(), grid, 11);
    EXPECT_EQ(kBlack, empty.Pixel(126, 126));
}

}  // namespace
