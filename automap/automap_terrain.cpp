// The terrain layers of the automap: room squares in their terrain colours with a speckled
// texture, colour blends across open links and at corners, and the bevelled edges and white
// wall stubs at the corners.
#include <wx/dc.h>

#include "automap/automap_window.h"
#include "automap/map_drawing.h"
#include "automap/map_random.h"
#include "automap/terrain_colours.h"

namespace {

constexpr int kDiagonalMask = 63;
constexpr int kHighDiagonalShift = 16;
const wxColour kWhite(0xff, 0xff, 0xff);
const wxColour kBlack(0x00, 0x00, 0x00);

// Cells are looked up by position; beyond the grid's edge there is no room.
const MapCell* cell_at(const MapGrid& grid, int x, int y) {
    if (x < 0 || y < 0 || x >= MAP_GRID_SIZE || y >= MAP_GRID_SIZE) {
        return nullptr;
    }
    return &grid[x][y];
}

bool room_present(const MapGrid& grid, int x, int y) {
    const MapCell* cell = cell_at(grid, x, y);
    return cell != nullptr && cell->room != 0;
}

// Absent rooms blend as black.
wxColour room_base(const MapGrid& grid, int x, int y) {
    if (!room_present(grid, x, y)) {
        return kBlack;
    }
    return rgb_colour(terrain_colours(static_cast<unsigned>(grid[x][y].terrain)).base);
}

struct Channels {
    int r;
    int g;
    int b;
};

Channels channels(const wxColour& colour) {
    return Channels{colour.Red(), colour.Green(), colour.Blue()};
}

// The 3 by 3 block at a corner samples the blend of its four rooms at a quarter, a half and three
// quarters in both directions. Per-channel arithmetic on signed ints, division truncating.
void draw_corner_blend(wxDC& dc, int cx, int cy, const Channels& tl, const Channels& tr,
                       const Channels& bl, const Channels& br) {
    int tlc[3] = {tl.r, tl.g, tl.b};
    int trc[3] = {tr.r, tr.g, tr.b};
    int blc[3] = {bl.r, bl.g, bl.b};
    int brc[3] = {br.r, br.g, br.b};
    int dl[3], dr[3], left[3], right[3];
    for (int k = 0; k < 3; ++k) {
        dl[k] = (blc[k] - tlc[k]) / 4;
        dr[k] = (brc[k] - trc[k]) / 4;
        left[k] = tlc[k] + dl[k];
        right[k] = trc[k] + dr[k];
    }
    for (int yy = cy - 1; yy <= cy + 1; ++yy) {
        int d[3], p[3];
        for (int k = 0; k < 3; ++k) {
            d[k] = (right[k] - left[k]) / 4;
            p[k] = left[k] + d[k];
        }
        for (int xx = cx - 1; xx <= cx + 1; ++xx) {
            dc.SetPen(map_pen(wxColour(p[0] & 0xff, p[1] & 0xff, p[2] & 0xff)));
            dc.DrawPoint(xx, yy);
            for (int k = 0; k < 3; ++k) {
                p[k] += d[k];
            }
        }
        for (int k = 0; k < 3; ++k) {
            left[k] += dl[k];
            right[k] += dr[k];
        }
    }
}

void white_lines(wxDC& dc, const int (*lines)[4], int count) {
    dc.SetPen(map_pen(kWhite));
    for (int i = 0; i < count; ++i) {
        map_line(dc, lines[i][0], lines[i][1], lines[i][2], lines[i][3]);
    }
}

}  // namespace

void AutomapWindow::GetTerrainColours(unsigned code, wxColour* dark, wxColour* base,
                                      wxColour* light) {
    TerrainColours colours = terrain_colours(code);
    if (dark) *dark = rgb_colour(colours.dark);
    if (base) *base = rgb_colour(colours.base);
    if (light) *light = rgb_colour(colours.light);
}

void AutomapWindow::DrawRooms(wxDC& dc, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    auto centre = [c, h](int i) { return i * c + 1 + h; };

    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            if (!room_present(grid, x, y)) continue;
            wxColour base = room_base(grid, x, y);
            dc.SetBrush(wxBrush(base));
            dc.SetPen(map_pen(base));
            dc.DrawRectangle(x * c + 1 - h, y * c + 1 - h, 2 * c - 1, 2 * c - 1);
        }
    }

    // Open links between rooms one above the other.
    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            if (grid[x][y].link == LINK_CLOSED) continue;
            if (!room_present(grid, x, y - 1) && !room_present(grid, x, y + 1)) continue;
            dc.GradientFillLinear(wxRect(centre(x) - c + 2, centre(y) - 1, 2 * c - 3, 4),
                                  room_base(grid, x, y - 1), room_base(grid, x, y + 1), wxDOWN);
        }
    }

    // Open links between rooms side by side.
    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 2; x < MAP_GRID_SIZE - 1; x += 2) {
            if (grid[x][y].link == LINK_CLOSED) continue;
            if (!room_present(grid, x - 1, y) && !room_present(grid, x + 1, y)) continue;
            dc.GradientFillLinear(wxRect(centre(x) - 1, centre(y) - c + 2, 4, 2 * c - 3),
                                  room_base(grid, x - 1, y), room_base(grid, x + 1, y), wxRIGHT);
        }
    }

    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 2; x < MAP_GRID_SIZE - 1; x += 2) {
            if (!room_present(grid, x - 1, y - 1) && !room_present(grid, x + 1, y - 1) &&
                !room_present(grid, x - 1, y + 1) && !room_present(grid, x + 1, y + 1)) {
                continue;
            }
            draw_corner_blend(dc, centre(x), centre(y), channels(room_base(grid, x - 1, y - 1)),
                              channels(room_base(grid, x + 1, y - 1)),
                              channels(room_base(grid, x - 1, y + 1)),
                              channels(room_base(grid, x + 1, y + 1)));
        }
    }

    // Speckles, reseeded from the room word so a room keeps its texture on every redraw.
    const int span = 2 * c - 3;
    const int count = span * span / 32;
    MapRandom random;
    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            const MapCell& room = grid[x][y];
            if (room.room == 0) continue;
            TerrainColours colours = terrain_colours(static_cast<unsigned>(room.terrain));
            random.Seed(static_cast<uint32_t>(room.room));
            const int x0 = x * c + 2 - h;
            const int y0 = y * c + 2 - h;
            for (int shade : {colours.light, colours.dark}) {
                dc.SetPen(map_pen(rgb_colour(shade)));
                for (int i = 0; i < count; ++i) {
                    int r1 = random.Next() & MapRandom::kMax;
                    int r2 = random.Next() & MapRandom::kMax;
                    dc.DrawPoint(x0 + ((r1 * span) >> 15), y0 + ((r2 * span) >> 15));
                }
            }
        }
    }
}

void AutomapWindow::DrawTerrainEdges(wxDC& dc, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    const int last = MAP_GRID_SIZE - 1;

    for (int y = 0; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 0; x < MAP_GRID_SIZE; x += 2) {
            const int cx = x * c + 1 + h;
            const int cy = y * c + 1 + h;
            const unsigned link = static_cast<unsigned>(grid[x][y].link);
            const int low = static_cast<int>(link & kDiagonalMask);
            const int high = static_cast<int>((link >> kHighDiagonalShift) & kDiagonalMask);
            bool top = true;
            bool bottom = true;
            bool left = true;
            bool right = true;

            if (!(low == LINK_CLOSED && high == LINK_CLOSED)) {
                const bool tl = room_present(grid, x - 1, y - 1);
                const bool tr = room_present(grid, x + 1, y - 1);
                const bool bl = room_present(grid, x - 1, y + 1);
                const bool br = room_present(grid, x + 1, y + 1);

                // Top-left to bottom-right diagonal: bevel towards a missing room on either side.
                if (low != LINK_CLOSED && (tl || br)) {
                    const wxColour a = room_base(grid, x - 1, y - 1);
                    const wxColour b = room_base(grid, x + 1, y + 1);
                    if (!tr) {
                        const int lines[][4] = {{cx, cy - h, cx + h + 1, cy + 1},
                                                {cx + 1, cy - h, cx + h + 1, cy},
                                                {cx + 2, cy - h, cx + h + 1, cy - 1},
                                                {cx + 2, cy - h - 1, cx + h + 2, cy - 1}};
                        white_lines(dc, lines, 4);
                        top = right = false;
                        for (int k = 0; k < h; ++k) {
                            draw_gradient_line(dc, cx - 1, cy - h + k, cx + h - k, cy + 1, a, b);
                        }
                    }
                    if (!bl) {
                        const int lines[][4] = {{cx - h, cy, cx + 1, cy + h + 1},
                                                {cx - h, cy + 1, cx, cy + h + 1},
                                                {cx - h, cy + 2, cx - 1, cy + h + 1},
                                                {cx - h - 1, cy + 2, cx - 1, cy + h + 2}};
                        white_lines(dc, lines, 4);
                        bottom = left = false;
                        for (int k = 0; k < h; ++k) {
                            draw_gradient_line(dc, cx - h + k, cy - 1, cx + 1, cy + h - k, a, b);
                        }
                    }
                }

                // Top-right to bottom-left diagonal.
                if (high != LINK_CLOSED && (tr || bl)) {
                    const wxColour a = room_base(grid, x + 1, y - 1);
                    const wxColour b = room_base(grid, x - 1, y + 1);
                    if (!tl) {
                        const int lines[][4] = {{cx - h, cy, cx + 1, cy - h - 1},
                                                {cx - h, cy - 1, cx, cy - h - 1},
                                                {cx - h, cy - 2, cx - 1, cy - h - 1},
                                                {cx - h - 1, cy - 2, cx - 1, cy - h - 2}};
                        white_lines(dc, lines, 4);
                        top = left = false;
                        for (int k = 0; k < h; ++k) {
                            draw_gradient_line(dc, cx - h + k, cy + 1, cx + 1, cy - h + k, b, a);
                        }
                    }
                    if (!br) {
                        const int lines[][4] = {{cx, cy + h, cx + h + 1, cy - 1},
                                                {cx + 1, cy + h, cx + h + 1, cy},
                                                {cx + 2, cy + h, cx + h + 1, cy + 1},
                                                {cx + 2, cy + h + 1, cx + h + 2, cy + 1}};
                        white_lines(dc, lines, 4);
                        bottom = right = false;
                        for (int k = 0; k < h; ++k) {
                            draw_gradient_line(dc, cx - 1, cy + h - k, cx + h - k, cy - 1, b, a);
                        }
                    }
                }
            }

            // Wall stubs towards every link with a code, closed ones included.
            dc.SetPen(map_pen(kWhite));
            if (top && y > 0 && grid[x][y - 1].link != 0) {
                map_line(dc, cx - 1, cy - h, cx - 1, cy + 1);
                map_line(dc, cx, cy - h - 1, cx, cy + 2);
                map_line(dc, cx + 1, cy - h, cx + 1, cy + 1);
            }
            if (bottom && y < last && grid[x][y + 1].link != 0) {
                map_line(dc, cx - 1, cy, cx - 1, cy + h + 1);
                map_line(dc, cx, cy - 1, cx, cy + h + 2);
                map_line(dc, cx + 1, cy, cx + 1, cy + h + 1);
            }
            if (left && x > 0 && grid[x - 1][y].link != 0) {
                map_line(dc, cx - h, cy - 1, cx + 1, cy - 1);
                map_line(dc, cx - h - 1, cy, cx + 2, cy);
                map_line(dc, cx - h, cy + 1, cx + 1, cy + 1);
            }
            if (right && x < last && grid[x + 1][y].link != 0) {
                map_line(dc, cx, cy - 1, cx + h + 1, cy - 1);
                map_line(dc, cx - 1, cy, cx + h + 2, cy);
                map_line(dc, cx, cy + 1, cx + h + 1, cy + 1);
            }
        }
    }
}

void draw_gradient_line(wxDC& dc, int x0, int y0, int x1, int y1, const wxColour& from,
                        const wxColour& to) {
    // Colours in 8.8 fixed point.
    int colour[3] = {from.Red() << 8, from.Green() << 8, from.Blue() << 8};
    const int target[3] = {to.Red() << 8, to.Green() << 8, to.Blue() << 8};
    const int dx = x1 > x0 ? x1 - x0 : x0 - x1;
    const int dy = y1 > y0 ? y1 - y0 : y0 - y1;
    const bool x_major = dx > dy;
    const int major_distance = x_major ? dx : dy;
    const int minor_distance = x_major ? dy : dx;
    int step[3];
    for (int k = 0; k < 3; ++k) {
        step[k] = (target[k] - colour[k]) / (major_distance + 1);
    }
    int major = x_major ? x0 : y0;
    const int major_end = x_major ? x1 : y1;
    const int major_dir = major_end >= major ? 1 : -1;
    int minor = x_major ? y0 : x0;
    const int minor_end = x_major ? y1 : x1;
    const int minor_dir = minor < minor_end ? 1 : -1;
    int err = -(major_distance / 2);
    for (int i = 0; i <= major_distance; ++i) {
        dc.SetPen(map_pen(
            wxColour((colour[0] >> 8) & 0xff, (colour[1] >> 8) & 0xff, (colour[2] >> 8) & 0xff)));
        for (int k = 0; k < 3; ++k) {
            colour[k] += step[k];
        }
        dc.DrawPoint(x_major ? major : minor, x_major ? minor : major);
        err += minor_distance;
        if (err >= 0) {
            err -= major_distance;
            minor += minor_dir;
        }
        major += major_dir;
    }
}
