// One cell of the 23 by 23 automap grid: a room, a link between rooms, or a corner.
#pragma once

constexpr int MAP_GRID_SIZE = 23;
constexpr int LINK_CLOSED = 4;

// A corner's link word carries two diagonal codes of six bits each: the low one in bits 0-5, the
// high one in bits 16-21.
constexpr int MAP_DIAGONAL_MASK = 63;
constexpr int MAP_HIGH_DIAGONAL_SHIFT = 16;

// Any value cut to a diagonal code, 0..63.
inline int diagonal_code(int value) { return value & MAP_DIAGONAL_MASK; }
inline int low_diagonal(int link) { return diagonal_code(link); }
inline int high_diagonal(int link) {
    return diagonal_code(static_cast<int>(static_cast<unsigned>(link) >> MAP_HIGH_DIAGONAL_SHIFT));
}
// The link word with a high diagonal code added to it.
inline int with_high_diagonal(int link, int value) {
    return link | (diagonal_code(value) << MAP_HIGH_DIAGONAL_SHIFT);
}

struct MapCell {
    int terrain = 0;
    int flags = 0;
    int room = 0;
    int extra = 0;
    int link = 0;
};

using MapGrid = MapCell[MAP_GRID_SIZE][MAP_GRID_SIZE];  // [x][y]
