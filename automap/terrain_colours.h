// The terrain colour table of the automap: dark, base and light colour for each terrain code.
#pragma once
#include <cstdint>

// Colours as 0xRRGGBB.
struct TerrainColours {
    int dark;
    int base;
    int light;
};

// Codes 0..31 have their own colours; every other code (compared unsigned, so negative codes
// too) draws in the default grey of code 0.
TerrainColours terrain_colours(uint32_t code);
