// The seven ANSI colours in three intensities and the names the HTML log gives them.
#include "output/colour_table.h"

namespace {

// In code order, 0x31 to 0x37.
const ColourEntry kColourTable[] = {
    {0x31, "red", 0x660000, 0xaa0000, 0xff6666},
    {0x32, "green", 0x006600, 0x00aa00, 0x66ff66},
    {0x33, "yellow", 0x884400, 0xcc8800, 0xffff00},
    {0x34, "blue", 0x000088, 0x3333cc, 0x6666ff},
    {0x35, "purple", 0x660088, 0xaa00cc, 0xff80ff},
    {0x36, "cyan", 0x006666, 0x00aaaa, 0x66ffff},
    {0x37, "white", 0x606060, 0xa0a0a0, 0xffffff},
};

// Class names per code: dim, normal, bright. Kept as literals so callers may hold on to them.
const char* const kClassNames[][3] = {
    {"dred", "red", "bred"},          {"dgreen", "green", "bgreen"},
    {"dyellow", "yellow", "byellow"}, {"dblue", "blue", "bblue"},
    {"dpurple", "purple", "bpurple"}, {"dcyan", "cyan", "bcyan"},
    {"dwhite", "white", "bwhite"},
};

bool known_code(int code) { return code >= kColourRed && code <= kColourWhite; }

}  // namespace

const ColourEntry* find_colour(int code) {
    return known_code(code) ? &kColourTable[code - kColourRed] : nullptr;
}

int colour_rgb(int code, int attributes) {
    const ColourEntry* entry = find_colour(code);
    if (!entry) {
        return 0;
    }
    if (attributes & kAttrBright) {
        return entry->bright;
    }
    if (attributes & kAttrDim) {
        return entry->dim;
    }
    return entry->normal;
}

const char* colour_class_name(int code, int attributes) {
    if (!known_code(code)) {
        return "bogus";
    }
    const char* const* names = kClassNames[code - kColourRed];
    if (attributes & kAttrBright) {
        return names[2];
    }
    if (attributes & kAttrDim) {
        return names[0];
    }
    return names[1];
}
