// The terrain layers of the automap: room squares in their terrain colours with a speckled
// texture, colour blends across open links and at corners, and the bevelled edges and white
// wall stubs at the corners.
#include "automap/automap_window.h"
#include "automap/map_drawing.h"
#include "automap/map_random.h"
#include "automap/terrain_colours.h"

namespace {

// Bevels and wall stubs are drawn in white, while black stands for an absent room in every blend.
constexpr uint32_t kWhite = 0xffffff;
constexpr uint32_t kBlack = 0x000000;

// Cells are looked up by position; beyond the grid's edge there is no room.
bool room_present(const MapGrid& grid, int x, int y) {
    // Indices off the grid are tested here, so callers can ask about the neighbours of border
    // cells, such as x - 1 at x = 0 in DrawTerrainEdges, without their own bounds checks.
    if (x < 0 || y < 0 || x >= MAP_GRID_SIZE || y >= MAP_GRID_SIZE) {
        return false;
    }
    return grid[x][y].room != 0;
}

TerrainColours room_colours(const MapCell& room) {
    // Each room's dark, base and light shades come from its terrain code alone.
    return terrain_colours(static_cast<unsigned>(room.terrain));
}

// Absent rooms blend as black.
uint32_t room_base(const MapGrid& grid, int x, int y) {
    if (!room_present(grid, x, y)) {
        return kBlack;
    }
    return static_cast<uint32_t>(room_colours(grid[x][y]).base);
}

// The 3 by 3 block at a corner samples the blend of its four rooms at a quarter, a half and three
// quarters in both directions. Per-channel arithmetic on signed ints, division truncating.
void draw_corner_blend(MapCanvas& canvas, int cx, int cy, uint32_t tl, uint32_t tr, uint32_t bl,
                       uint32_t br) {
    // Starts at zero because each channel is ORed in at its own shift, so any leftover bits would
    // mix into the colour.
    uint32_t block[3][3] = {};  // [row][column], built up channel by channel
    for (int shift = 16; shift >= 0; shift -= 8) {
        auto channel = [shift](uint32_t colour) {
            return static_cast<int>((colour >> shift) & 0xff);
        };
        // dl and dr are a quarter of the vertical change down the left and right sides, so left
        // and right start a quarter of the way down and move a further quarter per row. Example
        // for one channel with tl=0, tr=200, bl=100, br=100: dl=25 and dr=-25, so the first row
        // runs from 25 to 175 with d=37 and gives 62, 99, 136, and the middle row gives 75, 100,
        // 125.
        const int dl = (channel(bl) - channel(tl)) / 4;
        const int dr = (channel(br) - channel(tr)) / 4;
        int left = channel(tl) + dl;
        int right = channel(tr) + dr;
        for (auto& row : block) {
            const int d = (right - left) / 4;
            int p = left + d;
            for (uint32_t& pixel : row) {
                // The mask keeps the value within its eight bits so it cannot spill into the next
                // channel.
                pixel |= (static_cast<uint32_t>(p) & 0xff) << shift;
                p += d;
            }
            left += dl;
            right += dr;
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Row 1 and column 1 land on (cx, cy), so the block is centred on the corner cell's
            // centre pixel.
            canvas.Point(cx - 1 + column, cy - 1 + row, block[row][column]);
        }
    }
}

// Each entry holds x0, y0, x1, y1, and count must not exceed the number of entries in the array.
void white_lines(MapCanvas& canvas, const int (*lines)[4], int count) {
    for (int i = 0; i < count; ++i) {
        canvas.Line(lines[i][0], lines[i][1], lines[i][2], lines[i][3], kWhite);
    }
}

}  // namespace

void AutomapWindow::GetTerrainColours(unsigned code, wxColour* dark, wxColour* base,
                                      wxColour* light) {
    // Any of the three outputs may be null and is then skipped, so a caller can ask for just one
    // shade.
    TerrainColours colours = terrain_colours(code);
    if (dark) *dark = rgb_colour(colours.dark);
    if (base) *base = rgb_colour(colours.base);
    if (light) *light = rgb_colour(colours.light);
}

void AutomapWindow::DrawRooms(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    // Each step paints over what the earlier ones left, so the blends have to follow the squares
    // whose edge pixels they overlap. DrawMapLayers adds the edges, roads, markers and exits on
    // top afterwards.
    DrawRoomSquares(canvas, grid, cell_size);
    DrawLinkBlends(canvas, grid, cell_size);
    DrawCornerBlends(canvas, grid, cell_size);
    DrawSpeckles(canvas, grid, cell_size);
}

void AutomapWindow::DrawRoomSquares(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            if (!room_present(grid, x, y)) continue;
            // For odd c, x*c+1-h is the centre minus (c-1), so each square reaches halfway into
            // the link cells around it, and neighbouring squares leave a one-pixel seam at the
            // link cell's centre. With c=11, the room at x=1 fills pixels 7 to 27 and the room at
            // x=3 starts at 29, leaving column 28.
            canvas.FillRect(x * c + 1 - h, y * c + 1 - h, 2 * c - 1, 2 * c - 1,
                            room_base(grid, x, y));
        }
    }
}

void AutomapWindow::DrawLinkBlends(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    auto centre = [c, h](int i) { return i * c + 1 + h; };

    // Open links between rooms one above the other.
    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            // Only closed links are skipped; every other code blends.
            if (grid[x][y].link == LINK_CLOSED) continue;
            // A link with just one room present still blends, from that room towards the black of
            // the missing one.
            if (!room_present(grid, x, y - 1) && !room_present(grid, x, y + 1)) continue;
            // With c=11 and y=2, the band covers rows 27 to 30: the upper square's last row, the
            // seam at 28 and the lower square's first two rows. Across, it runs from centre-9 to
            // centre+9, one pixel inside the squares.
            canvas.BlendRect(centre(x) - c + 2, centre(y) - 1, 2 * c - 3, 4,
                             room_base(grid, x, y - 1), room_base(grid, x, y + 1),
                             MapCanvas::Blend::Down);
        }
    }

    // Open links between rooms side by side.
    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 2; x < MAP_GRID_SIZE - 1; x += 2) {
            if (grid[x][y].link == LINK_CLOSED) continue;
            if (!room_present(grid, x - 1, y) && !room_present(grid, x + 1, y)) continue;
            canvas.BlendRect(centre(x) - 1, centre(y) - c + 2, 4, 2 * c - 3,
                             room_base(grid, x - 1, y), room_base(grid, x + 1, y),
                             MapCanvas::Blend::Right);
        }
    }
}

void AutomapWindow::DrawCornerBlends(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    // Only interior corner cells are visited, so all four neighbours lie in the grid. A corner is
    // skipped only when all four of its rooms are absent, and any absent room enters the blend as
    // black.
    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 2; x < MAP_GRID_SIZE - 1; x += 2) {
            if (!room_present(grid, x - 1, y - 1) && !room_present(grid, x + 1, y - 1) &&
                !room_present(grid, x - 1, y + 1) && !room_present(grid, x + 1, y + 1)) {
                continue;
            }
            draw_corner_blend(canvas, x * c + 1 + h, y * c + 1 + h, room_base(grid, x - 1, y - 1),
                              room_base(grid, x + 1, y - 1), room_base(grid, x - 1, y + 1),
                              room_base(grid, x + 1, y + 1));
        }
    }
}

void AutomapWindow::DrawSpeckles(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    // Reseeded from the room word, so a room keeps its texture on every redraw.
    const int c = cell_size;
    const int h = c / 2;
    // span is the square's side less two pixels, so speckles stay one pixel inside its edges.
    // count applies per shade: for c=11, span is 19 and count is 361/32 = 11.
    const int span = 2 * c - 3;
    const int count = span * span / 32;
    // One generator serves every room, and the Seed call below restarts it for each room, so no
    // room's texture depends on the rooms drawn before it.
    MapRandom random;
    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            const MapCell& room = grid[x][y];
            if (room.room == 0) continue;
            const TerrainColours colours = room_colours(room);
            random.Seed(static_cast<uint32_t>(room.room));
            const int x0 = x * c + 2 - h;
            const int y0 = y * c + 2 - h;
            // Light speckles come first and dark ones may cover them; the dark ones continue the
            // same random stream after the light ones.
            for (int shade : {colours.light, colours.dark}) {
                for (int i = 0; i < count; ++i) {
                    int r1 = random.Next() & MapRandom::kMax;
                    int r2 = random.Next() & MapRandom::kMax;
                    // (r * span) >> 15 scales r by span/32768, so for r below 32768 the offset
                    // stays within 0 to span-1.
                    canvas.Point(x0 + ((r1 * span) >> 15), y0 + ((r2 * span) >> 15),
                                 static_cast<uint32_t>(shade));
                }
            }
        }
    }
}

void AutomapWindow::DrawTerrainEdges(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    const int last = MAP_GRID_SIZE - 1;

    // Each even-even cell is a corner where up to four rooms meet; the border corners are visited
    // too.
    for (int y = 0; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 0; x < MAP_GRID_SIZE; x += 2) {
            const int cx = x * c + 1 + h;
            const int cy = y * c + 1 + h;
            const int low = low_diagonal(grid[x][y].link);
            const int high = high_diagonal(grid[x][y].link);
            // The flags start true, and a bevel clears the two sides it replaces, so no wall stub
            // is drawn where a bevel already closes that part of the corner.
            bool top = true;
            bool bottom = true;
            bool left = true;
            bool right = true;

            // A bevel needs at least one open diagonal; with both closed, only the stubs below can
            // appear.
            if (!(low == LINK_CLOSED && high == LINK_CLOSED)) {
                const bool tl = room_present(grid, x - 1, y - 1);
                const bool tr = room_present(grid, x + 1, y - 1);
                const bool bl = room_present(grid, x - 1, y + 1);
                const bool br = room_present(grid, x + 1, y + 1);

                // Top-left to bottom-right diagonal: bevel towards a missing room on either side.
                if (low != LINK_CLOSED && (tl || br)) {
                    const uint32_t a = room_base(grid, x - 1, y - 1);
                    const uint32_t b = room_base(grid, x + 1, y + 1);
                    // With tr missing, the white lines run from the top of the corner down-right
                    // to its right side. The h gradient lines then fill the triangle on the other
                    // side, from tl's colour to br's, each line one pixel shorter than the last.
                    if (!tr) {
                        const int lines[][4] = {{cx, cy - h, cx + h + 1, cy + 1},
                                                {cx + 1, cy - h, cx + h + 1, cy},
                                                {cx + 2, cy - h, cx + h + 1, cy - 1},
                                                {cx + 2, cy - h - 1, cx + h + 2, cy - 1}};
                        white_lines(canvas, lines, 4);
                        top = right = false;
                        for (int k = 0; k < h; ++k) {
                            draw_gradient_line(canvas, cx - 1, cy - h + k, cx + h - k, cy + 1, a,
                                               b);
                        }
                    }
                    // The same for a missing bl: the white lines close the bottom-left quadrant
                    // and the gradients fill from its left and lower sides.
                    if (!bl) {
                        const int lines[][4] = {{cx - h, cy, cx + 1, cy + h + 1},
                                                {cx - h, cy + 1, cx, cy + h + 1},
                                                {cx - h, cy + 2, cx - 1, cy + h + 1},
                                                {cx - h - 1, cy + 2, cx - 1, cy + h + 2}};
                        white_lines(canvas, lines, 4);
                        bottom = left = false;
                        for (int k = 0; k < h; ++k) {
                            draw_gradient_line(canvas, cx - h + k, cy - 1, cx + 1, cy + h - k, a,
                                               b);
                        }
                    }
                }

                // Top-right to bottom-left diagonal.
                if (high != LINK_CLOSED && (tr || bl)) {
                    const uint32_t a = room_base(grid, x + 1, y - 1);
                    const uint32_t b = room_base(grid, x - 1, y + 1);
                    // Mirrors the case above with tl missing; these gradients run from the
                    // bottom-left room's colour (b) to the top-right room's colour (a).
                    if (!tl) {
                        const int lines[][4] = {{cx - h, cy, cx + 1, cy - h - 1},
                                                {cx - h, cy - 1, cx, cy - h - 1},
                                                {cx - h, cy - 2, cx - 1, cy - h - 1},
                                                {cx - h - 1, cy - 2, cx - 1, cy - h - 2}};
                        white_lines(canvas, lines, 4);
                        top = left = false;
                        for (int k = 0; k < h; ++k) {
                            draw_gradient_line(canvas, cx - h + k, cy + 1, cx + 1, cy - h + k, b,
                                               a);
                        }
                    }
                    if (!br) {
                        const int lines[][4] = {{cx, cy + h, cx + h + 1, cy - 1},
                                                {cx + 1, cy + h, cx + h + 1, cy},
                                                {cx + 2, cy + h, cx + h + 1, cy + 1},
                                                {cx + 2, cy + h + 1, cx + h + 2, cy + 1}};
                        white_lines(canvas, lines, 4);
                        bottom = right = false;
                        for (int k = 0; k < h; ++k) {
                            draw_gradient_line(canvas, cx - 1, cy + h - k, cx + h - k, cy - 1, b,
                                               a);
                        }
                    }
                }
            }

            // Wall stubs towards every link with a code, closed ones included.
            if (top && y > 0 && grid[x][y - 1].link != 0) {
                // Each stub is three lines wide, with the middle line one pixel longer at both
                // ends. The y > 0 test and its three counterparts keep these lookups inside the
                // grid, since room_present is not used here.
                canvas.Line(cx - 1, cy - h, cx - 1, cy + 1, kWhite);
                canvas.Line(cx, cy - h - 1, cx, cy + 2, kWhite);
                canvas.Line(cx + 1, cy - h, cx + 1, cy + 1, kWhite);
            }
            if (bottom && y < last && grid[x][y + 1].link != 0) {
                canvas.Line(cx - 1, cy, cx - 1, cy + h + 1, kWhite);
                canvas.Line(cx, cy - 1, cx, cy + h + 2, kWhite);
                canvas.Line(cx + 1, cy, cx + 1, cy + h + 1, kWhite);
            }
            if (left && x > 0 && grid[x - 1][y].link != 0) {
                canvas.Line(cx - h, cy - 1, cx + 1, cy - 1, kWhite);
                canvas.Line(cx - h - 1, cy, cx + 2, cy, kWhite);
                canvas.Line(cx - h, cy + 1, cx + 1, cy + 1, kWhite);
            }
            if (right && x < last && grid[x + 1][y].link != 0) {
                canvas.Line(cx, cy - 1, cx + h + 1, cy - 1, kWhite);
                canvas.Line(cx - 1, cy, cx + h + 2, cy, kWhite);
                canvas.Line(cx, cy + 1, cx + h + 1, cy + 1, kWhite);
            }
        }
    }
}

void draw_gradient_line(MapCanvas& canvas, int x0, int y0, int x1, int y1, uint32_t from,
                        uint32_t to) {
    // Colours in 8.8 fixed point.
    int colour[3];
    int step[3];
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int dy = y1 > y0 ? y1 - y0 : y0 - y1;
    // When dx equals dy, y becomes the major axis; either way, one point is painted per major
    // step.
    const bool x_major = dx > dy;
    const int major_distance = x_major ? dx : dy;
    const int minor_distance = x_major ? dy : dx;
    for (int k = 0; k < 3; ++k) {
        const int shift = 16 - 8 * k;
        colour[k] = static_cast<int>((from >> shift) & 0xff) << 8;
        const int target = static_cast<int>((to >> shift) & 0xff) << 8;
        // Dividing by distance+1 means the colour would reach `to` only one step past the end.
        // Example for one channel going from 0 to 255 over a distance of 3: step is 65280/4 =
        // 16320, and the pens are 0, 63, 127, 191. A zero-length line paints a single point in
        // `from`.
        step[k] = (target - colour[k]) / (major_distance + 1);
    }
    int major = x_major ? x0 : y0;
    const int major_end = x_major ? x1 : y1;
    const int major_dir = major_end >= major ? 1 : -1;
    int minor = x_major ? y0 : x0;
    const int minor_end = x_major ? y1 : x1;
    // When the minor coordinates are equal, minor_distance is 0 and the minor coordinate never
    // moves, so minor_dir is not used.
    const int minor_dir = minor < minor_end ? 1 : -1;
    // Starting the error at minus half the major distance centres the minor steps. With dx=4 and
    // dy=2, y goes 0, 1, 1, 2, 2 across the five points.
    int err = -(major_distance / 2);
    for (int i = 0; i <= major_distance; ++i) {
        // The pen is taken before the increment, so the first point is exactly `from`.
        const uint32_t pen = ((static_cast<uint32_t>(colour[0] >> 8) & 0xff) << 16) |
                             ((static_cast<uint32_t>(colour[1] >> 8) & 0xff) << 8) |
                             (static_cast<uint32_t>(colour[2] >> 8) & 0xff);
        for (int k = 0; k < 3; ++k) {
            colour[k] += step[k];
        }
        canvas.Point(x_major ? major : minor, x_major ? minor : major, pen);
        err += minor_distance;
        if (err >= 0) {
            err -= major_distance;
            minor += minor_dir;
        }
        major += major_dir;
    }
}
