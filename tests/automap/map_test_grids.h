// Grids for the map picture tests and the map benchmark: seeded random busy and sparse grids, and
// grids that walk through every terrain, link and corner code. Pictures drawn from them are kept
// as fingerprints (map_pixels.fingerprints), so what a grid holds must never change: add a new
// grid rather than alter one.
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "automap/map_cell.h"

namespace map_test_grids {

// A fixed linear congruential sequence, independent of the C library and of the map's own.
class GridRandom {
public:
    explicit GridRandom(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // A value as the map tag gives it: a byte taken as signed, less 64.
    int TagValue() { return Below(256) - 128 - 64; }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint32_t state_;
};

struct NamedGrid {
    std::string name;
    MapGrid grid;
};

inline bool is_room(int x, int y) { return x % 2 == 1 && y % 2 == 1; }
inline bool is_corner(int x, int y) { return x % 2 == 0 && y % 2 == 0; }

// A link code: mostly open (0), plain (1), green (2), red (3) and closed, sometimes any value.
inline int random_link(GridRandom& random) {
    switch (random.Below(10)) {
        case 0:
        case 1:
        case 2:
            return 0;
        case 3:
            return 1;
        case 4:
            return 2;
        case 5:
            return 3;
        case 6:
        case 7:
            return LINK_CLOSED;
        default:
            return random.TagValue();
    }
}

inline int random_diagonal(GridRandom& random) {
    return random.Chance(30) ? LINK_CLOSED : random.Below(64);
}

inline int corner_code(int low, int high) { return with_high_diagonal(diagonal_code(low), high); }

inline MapCell random_room(GridRandom& random) {
    MapCell cell;
    cell.terrain = random.Chance(85) ? random.Below(32) : random.TagValue();
    cell.flags = random.Below(8);  // marker, and one or both road bits
    do {
        cell.room = random.TagValue();
    } while (cell.room == 0);
    cell.extra = random.TagValue();
    return cell;
}

// Every cell filled: all 121 rooms present (terrain, roads, markers), every link and corner with
// a code. room_percent below 100 leaves rooms out, link_percent below 100 leaves links at 0.
inline void fill_random(MapGrid& grid, uint32_t seed, int room_percent, int link_percent) {
    GridRandom random(seed);
    for (int y = 0; y < MAP_GRID_SIZE; ++y) {
        for (int x = 0; x < MAP_GRID_SIZE; ++x) {
            MapCell& cell = grid[x][y];
            cell = MapCell{};
            if (is_room(x, y)) {
                if (random.Chance(room_percent)) cell = random_room(random);
            } else if (is_corner(x, y)) {
                if (random.Chance(link_percent))
                    cell.link = corner_code(random_diagonal(random), random_diagonal(random));
            } else if (random.Chance(link_percent)) {
                cell.link = random_link(random);
            }
        }
    }
}

// The grid the benchmark draws: every room present, roads, stars, closed and coloured links.
inline void make_busy_grid(MapGrid& grid, uint32_t seed) { fill_random(grid, seed, 100, 100); }

inline std::vector<NamedGrid> fingerprint_grids() {
    std::vector<NamedGrid> grids;
    auto add = [&grids](const char* name) -> MapGrid& {
        grids.push_back(NamedGrid{name, {}});
        return grids.back().grid;
    };

    make_busy_grid(add("busy1"), 1);
    make_busy_grid(add("busy2"), 2);
    make_busy_grid(add("busy3"), 3);
    fill_random(add("sparse1"), 11, 25, 30);
    fill_random(add("sparse2"), 12, 40, 15);

    // Terrain: every code 0..31, and codes beyond on both sides, up to the extremes of an int.
    const int far_codes[] = {61, 62, 63, 64, 100, 255, 256, 1000, INT_MAX, INT_MIN, -1000, -193};
    for (int part = 0; part < 2; ++part) {
        MapGrid& grid = add(part == 0 ? "terrain1" : "terrain2");
        fill_random(grid, 21 + static_cast<uint32_t>(part), 100, 60);
        int k = 0;
        for (int y = 1; y < MAP_GRID_SIZE; y += 2) {
            for (int x = 1; x < MAP_GRID_SIZE; x += 2, ++k) {
                if (part == 0) {
                    grid[x][y].terrain = k - 44;  // -44..76
                } else if (k < 12) {
                    grid[x][y].terrain = far_codes[k];
                } else {
                    grid[x][y].terrain = -45 - (k - 12);  // -45..-153
                }
            }
        }
    }

    // Links: every code the map tag can give (-192..63) on the links, border links included,
    // between rooms that are present or not.
    for (int part = 0; part < 2; ++part) {
        MapGrid& grid = add(part == 0 ? "links1" : "links2");
        fill_random(grid, 31 + static_cast<uint32_t>(part), 70, 100);
        int code = part == 0 ? -192 : -64;
        for (int y = 0; y < MAP_GRID_SIZE; ++y) {
            for (int x = 0; x < MAP_GRID_SIZE; ++x) {
                if (is_room(x, y) || is_corner(x, y)) continue;
                grid[x][y].link = code;
                code = code == 63 ? -192 : code + 1;
            }
        }
    }

    // Corners: every low and every high diagonal code on every corner row and column, border
    // ones included, with rooms around them present or not and links with and without codes.
    for (int part = 0; part < 2; ++part) {
        MapGrid& grid = add(part == 0 ? "corners1" : "corners2");
        fill_random(grid, 41 + static_cast<uint32_t>(part), part == 0 ? 50 : 80, 60);
        int k = 0;
        for (int y = 0; y < MAP_GRID_SIZE; y += 2) {
            for (int x = 0; x < MAP_GRID_SIZE; x += 2, ++k) {
                const int low = (k + 37 * part) % 64;
                const int high = (k * 7 + 3 + part) % 64;
                // Every fourth corner has one or both diagonals closed.
                switch (k % 8) {
                    case 0:
                        grid[x][y].link = corner_code(LINK_CLOSED, LINK_CLOSED);
                        break;
                    case 2:
                        grid[x][y].link = corner_code(LINK_CLOSED, high);
                        break;
                    case 4:
                        grid[x][y].link = corner_code(low, LINK_CLOSED);
                        break;
                    default:
                        grid[x][y].link = corner_code(low, high);
                        break;
                }
            }
        }
    }
    return grids;
}

}  // namespace map_test_grids
