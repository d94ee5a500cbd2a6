// The seven ANSI colours in three intensities, shared by the display and the HTML log.
#pragma once

constexpr int kColourRed = 0x31;
constexpr int kColourWhite = 0x37;
constexpr int kAttrNone = 0;
constexpr int kAttrBlink = 2;
constexpr int kAttrBright = 4;
constexpr int kAttrDim = 8;
constexpr int kAttrReverse = 16;

struct ColourEntry {
    int code;
    const char* name;
    int dim;
    int normal;
    int bright;
};

// Entry for codes 0x31..0x37, null for any other code.
const ColourEntry* find_colour(int code);
// The RGB a code is shown in under the given attributes (bright tested before dim).
int colour_rgb(int code, int attributes);
// CSS class of a run: "red", "bred", "dred", ... or "bogus" for an unknown code.
const char* colour_class_name(int code, int attributes);
