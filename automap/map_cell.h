// One cell of the 23 by 23 automap grid: a room, a link between rooms, or a corner.
#pragma once

constexpr int MAP_GRID_SIZE = 23;
constexpr int LINK_CLOSED = 4;

struct MapCell {
    int terrain = 0;
    int flags = 0;
    int room = 0;
    int extra = 0;
    int link = 0;
};

using MapGrid = MapCell[MAP_GRID_SIZE][MAP_GRID_SIZE];  // [x][y]
