// The top layers of the automap: brown roads between rooms on a road, marker stars on marked
// rooms, and exit lines across links.
#include <cmath>

#include "automap/automap_window.h"
#include "automap/map_random.h"

namespace {

constexpr int kMarkerFlag = 1;
constexpr int kRoadFlags = 6;
constexpr int kExitOpen = 2;
constexpr int kExitBlocked = 3;
constexpr double kTwoPi = 6.28318530718;
constexpr uint32_t kMarker = 0x000000;
constexpr uint32_t kWall = 0xffffff;

uint32_t exit_colour(int code) { return code == kExitOpen ? 0x008000 : 0xc00000; }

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

constexpr uint32_t kRoadCentre = 0x5c3317;
constexpr uint32_t kRoadEdge = 0x734a12;

// A road along the major axis from one room's centre to the next, two cells apart. `point` maps
// (along, across, colour) to a pixel of the picture, so one routine draws both directions.
template <typename Point>
void draw_wobbly_road(uint32_t seed, int along_centre, int across_centre, int c, Point point) {
    MapRandom random(seed);
    RoadWobble wobble;
    point(along_centre - c - 1, across_centre, kRoadCentre);
    for (int i = along_centre - c; i < along_centre + c; ++i) {
        int t = across_centre + 1 - wobble.offset();
        point(i, t - 1, kRoadEdge);
        point(i, t + 1, kRoadEdge);
        point(i, t, kRoadCentre);
        wobble.Step(random.Next() & 15);
    }
    int i = along_centre + c;
    point(i, across_centre - 1, kRoadEdge);
    point(i, across_centre + 1, kRoadEdge);
    point(i, across_centre, kRoadCentre);
    point(i + 1, across_centre, kRoadCentre);
}

}  // namespace

void AutomapWindow::DrawPaths(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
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
            draw_wobbly_road(seed_of(x - 1, y, x + 1, y), centre(x), centre(y), c,
                             [&canvas](int along, int across, uint32_t colour) {
                                 canvas.Point(along, across, colour);
                             });
        }
    }
    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            if (grid[x][y].link == LINK_CLOSED || !on_road(grid, x, y - 1) ||
                !on_road(grid, x, y + 1))
                continue;
            draw_wobbly_road(seed_of(x, y - 1, x, y + 1), centre(y), centre(x), c,
                             [&canvas](int along, int across, uint32_t colour) {
                                 canvas.Point(across, along, colour);
                             });
        }
    }

    // Diagonal roads are straight. Here the low code governs the top-right to bottom-left
    // diagonal, the other way round from the terrain edges.
    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 2; x < MAP_GRID_SIZE - 1; x += 2) {
            if (low_diagonal(grid[x][y].link) == LINK_CLOSED) continue;
            if (!on_road(grid, x + 1, y - 1) || !on_road(grid, x - 1, y + 1)) continue;
            const int cx = centre(x);
            const int cy = centre(y);
            canvas.Line(cx - c, cy + c, cx + c + 1, cy - c - 1, kRoadCentre);
            canvas.Line(cx - c, cy + c - 1, cx + c, cy - c - 1, kRoadCentre);
            canvas.Line(cx - c - 1, cy + c - 1, cx + c, cy - c - 2, kRoadEdge);
            canvas.Line(cx - c + 1, cy + c, cx + c + 1, cy - c, kRoadEdge);
        }
    }
    for (int y = 2; y < MAP_GRID_SIZE - 1; y += 2) {
        for (int x = 2; x < MAP_GRID_SIZE - 1; x += 2) {
            if (high_diagonal(grid[x][y].link) == LINK_CLOSED) continue;
            if (!on_road(grid, x - 1, y - 1) || !on_road(grid, x + 1, y + 1)) continue;
            const int cx = centre(x);
            const int cy = centre(y);
            canvas.Line(cx + c, cy + c, cx - c - 1, cy - c - 1, kRoadCentre);
            canvas.Line(cx + c, cy + c - 1, cx - c, cy - c - 1, kRoadCentre);
            canvas.Line(cx + c + 1, cy + c - 1, cx - c, cy - c - 2, kRoadEdge);
            canvas.Line(cx + c - 1, cy + c, cx - c - 1, cy - c, kRoadEdge);
        }
    }
}

void AutomapWindow::DrawMarkers(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;
    for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            const MapCell& room = grid[x][y];
            if (room.room == 0 || (room.flags & kMarkerFlag) == 0) continue;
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
                canvas.Line(px, py, nx, ny, kMarker);
                px = nx;
                py = ny;
            }
        }
    }
}

void AutomapWindow::DrawExits(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    const int c = cell_size;
    const int h = c / 2;

    // Links between rooms one above the other: a line across the gap, border rows included.
    for (int y = 0; y < MAP_GRID_SIZE; y += 2) {
        for (int x = 1; x < MAP_GRID_SIZE; x += 2) {
            const int x0 = x * c + 1;
            const int cy = y * c + 1 + h;
            switch (grid[x][y].link) {
                case kExitOpen:
                case kExitBlocked:
                    canvas.Line(x0, cy, x0 + c, cy, exit_colour(grid[x][y].link));
                    break;
                case LINK_CLOSED:
                    for (int row = cy - 1; row <= cy + 1; ++row) {
                        canvas.Line(x0, row, x0 + c, row, kWall);
                    }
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
                    canvas.Line(cx, y0, cx, y0 + c, exit_colour(grid[x][y].link));
                    break;
                case LINK_CLOSED:
                    for (int col = cx - 1; col <= cx + 1; ++col) {
                        canvas.Line(col, y0, col, y0 + c, kWall);
                    }
                    break;
                default:
                    break;
            }
        }
    }
}
