// The top layers of the automap: brown roads between rooms on a road, marker stars on marked
// rooms, and exit lines across links.
#include <wx/dc.h>

#include <cmath>

#include "automap/automap_window.h"
#include "automap/map_drawing.h"
#include "automap/map_random.h"

namespace {

constexpr int kDiagonalMask = 63;
constexpr int kHighDiagonalShift = 16;
constexpr int kMarkerFlag = 1;
constexpr int kRoadFlags = 6;
constexpr int kExitOpen = 2;
constexpr int kExitBlocked = 3;
constexpr double kTwoPi = 6.28318530718;

bool on_road(const MapGrid& grid, int x, int y) {
    return grid[x][y].room != 0 && (grid[x][y].flags & kRoadFlags) != 0;
}

// A road wanders between three rows (or columns). The walk moves down on a low random value and
// up on a high one, skipping 1, 2, 4 and 5 on the way so the band only shifts after two moves the
// same way; the offset is the band's shift from its straight course.
class RoadWobble {
public:
    int offset() const { return offset_; }

    void Step(int r) {
        if (r < 4 && walk_ > 0) {
            --walk_;
            if (walk_ == 4 || walk_ == 1) --walk_;
        } else if (r > 11 && walk_ < 6) {
            ++walk_;
            if (walk_ == 2 || walk_ == 5) ++walk_;
        }
        offset_ = walk_ <= 1 ? 0 : walk_ <= 4 ? 1 : 2;
    }

private:
    int walk_ = 3;
    int offset_ = 1;
};

struct RoadPens {
    wxPen centre = map_pen(wxColour(0x5c, 0x33, 0x17));
    wxPen edge = map_pen(wxColour(0x73, 0x4a, 0x12));
};

// A road along the major axis from one room's centre to the next, two cells apart. `point` maps
// (along, across) to bitmap coordinates, so one routine draws both directions.
template <typename Point>
void draw_wobbly_road(wxDC& dc, const RoadPens& pens, uint32_t seed, int along_centre,
                      int across_centre, int c, Point point) {
    MapRandom random(seed);
    RoadWobble wobble;
    dc.SetPen(pens.centre);
    point(along_centre - c - 1, across_centre);
    for (int i = along_centre - c; i < along_centre + c; ++i) {
        int t = across_centre + 1 - wobble.offset();
        dc.SetPen(pens.edge);
        point(i, t - 1);
        point(i, t + 1);
        dc.SetPen(pens.centre);
        point(i, t);
        wobble.Step(random.Next() & 15);
    }
    int i = along_centre + c;
    dc.SetPen(pens.edge);
    point(i, across_centre - 1);
    point(i, across_centre + 1);
    dc.SetPen(pens.centre);
    point(i, across_centre);
    point(i + 1, across_centre);
}

}  // namespace

void AutomapWindow::DrawPaths(wxDC& dc, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    const RoadPens pens;
    auto centre = [c, h](int i) { return i * c + 1 + h; };
    auto seed_of = [&grid](int xa, int ya, int xb, int yb) {
        return static_cast<uint32_t>(grid[xa][ya].room ^ grid[xb][yb].room);
    };

    // Each road reseeds the generator, so its wobble depends only on its two rooms.
    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 2; x < MAP_GRID_SIZE - 1; x += 2) {
            if (grid[x][y].link == LINK_CLOSED || !on_road(grid, x - 1, y) ||
                !on_road(grid, x + 1, y))
                continue;
            draw_wobbly_road(dc, pens, seed_of(x - 1, y, x + 1, y), centre(x), centre(y), c,
                             [&dc](int along, int across) { dc.DrawPoint(along, across); });
        }
    }
    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            if (grid[x][y].link == LINK_CLOSED || !on_road(grid, x, y - 1) ||
                !on_road(grid, x, y + 1))
                continue;
            draw_wobbly_road(dc, pens, seed_of(x, y - 1, x, y + 1), centre(y), centre(x), c,
                             [&dc](int along, int across) { dc.DrawPoint(across, along); });
        }
    }

    // Diagonal roads are straight. Here the low code governs the top-right to bottom-left
    // diagonal, the other way round from the terrain edges.
    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 2; x < MAP_GRID_SIZE - 1; x += 2) {
            const unsigned link = static_cast<unsigned>(grid[x][y].link);
            if (static_cast<int>(link & kDiagonalMask) == LINK_CLOSED) continue;
            if (!on_road(grid, x + 1, y - 1) || !on_road(grid, x - 1, y + 1)) continue;
            const int cx = centre(x);
            const int cy = centre(y);
            dc.SetPen(pens.centre);
            map_line(dc, cx - c, cy + c, cx + c + 1, cy - c - 1);
            map_line(dc, cx - c, cy + c - 1, cx + c, cy - c - 1);
            dc.SetPen(pens.edge);
            map_line(dc, cx - c - 1, cy + c - 1, cx + c, cy - c - 2);
            map_line(dc, cx - c + 1, cy + c, cx + c + 1, cy - c);
        }
    }
    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 2; x < MAP_GRID_SIZE - 1; x += 2) {
            const unsigned link = static_cast<unsigned>(grid[x][y].link);
            if (static_cast<int>((link >> kHighDiagonalShift) & kDiagonalMask) == LINK_CLOSED)
                continue;
            if (!on_road(grid, x - 1, y - 1) || !on_road(grid, x + 1, y + 1)) continue;
            const int cx = centre(x);
            const int cy = centre(y);
            dc.SetPen(pens.centre);
            map_line(dc, cx + c, cy + c, cx - c - 1, cy - c - 1);
            map_line(dc, cx + c, cy + c - 1, cx - c, cy - c - 1);
            dc.SetPen(pens.edge);
            map_line(dc, cx + c + 1, cy + c - 1, cx - c, cy - c - 2);
            map_line(dc, cx + c - 1, cy + c, cx - c - 1, cy - c);
        }
    }
}

void AutomapWindow::DrawMarkers(wxDC& dc, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            const MapCell& room = grid[x][y];
            if (room.room == 0 || (room.flags & kMarkerFlag) == 0) continue;
            dc.SetPen(map_pen(wxColour(0, 0, 0)));
            // An eight-pointed star {8/3}: every third of eight points, first straight up.
            const int cx = x * c + 1 + h;
            const int cy = y * c + 1 + h;
            const int radius = c - 2;
            double angle = 0.0;
            int px = cx - static_cast<int>(radius * std::sin(angle));
            int py = cy - static_cast<int>(radius * std::cos(angle));
            for (int i = 0; i < 8; ++i) {
                angle = (3 * kTwoPi) / 8 + angle;
                int nx = cx - static_cast<int>(radius * std::sin(angle));
                int ny = cy - static_cast<int>(radius * std::cos(angle));
                map_line(dc, px, py, nx, ny);
                px = nx;
                py = ny;
            }
        }
    }
}

void AutomapWindow::DrawExits(wxDC& dc, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    const wxPen open_pen = map_pen(wxColour(0x00, 0x80, 0x00));
    const wxPen blocked_pen = map_pen(wxColour(0xc0, 0x00, 0x00));
    const wxPen wall_pen = map_pen(wxColour(0xff, 0xff, 0xff));

    // Links between rooms one above the other: a line across the gap, border rows included.
    for (int y = 0; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            const int x0 = x * c + 1;
            const int cy = y * c + 1 + h;
            switch (grid[x][y].link) {
                case kExitOpen:
                case kExitBlocked:
                    dc.SetPen(grid[x][y].link == kExitOpen ? open_pen : blocked_pen);
                    map_line(dc, x0, cy, x0 + c, cy);
                    break;
                case LINK_CLOSED:
                    dc.SetPen(wall_pen);
                    for (int row = cy - 1; row <= cy + 1; ++row) map_line(dc, x0, row, x0 + c, row);
                    break;
                default:
                    break;
            }
        }
    }
    // Links between rooms side by side, border columns included.
    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 0; x < MAP_GRID_SIZE; x += 2) {
            const int y0 = y * c + 1;
            const int cx = x * c + 1 + h;
            switch (grid[x][y].link) {
                case kExitOpen:
                case kExitBlocked:
                    dc.SetPen(grid[x][y].link == kExitOpen ? open_pen : blocked_pen);
                    map_line(dc, cx, y0, cx, y0 + c);
                    break;
                case LINK_CLOSED:
                    dc.SetPen(wall_pen);
                    for (int col = cx - 1; col <= cx + 1; ++col) map_line(dc, col, y0, col, y0 + c);
                    break;
                default:
                    break;
            }
        }
    }
}
