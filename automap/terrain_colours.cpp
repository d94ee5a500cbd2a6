// The terrain colour table. Most codes give only a base colour; their dark and light shades are
// derived from it, a few water, ice and fire codes carry shades of their own.
#include "automap/terrain_colours.h"

#include <algorithm>
#include <array>

namespace {

// Codes outside the table fall back to the same base as code 0. Their shades are derived from it:
// 0x40 × 90 / 100 = 57 gives dark 0x393939, and 0x40 × 120 / 100 = 76 gives light 0x4c4c4c.
constexpr int kDefaultTerrain = 0x404040;
// No real 0xRRGGBB value is negative, because the largest is 0xffffff. So -1 can mark a shade to
// be derived without clashing with a colour.
constexpr int kDerived = -1;

struct TerrainEntry {
    int base;
    int dark;   // kDerived: base × 90 %
    int light;  // kDerived: base × 120 %, capped
};

constexpr std::array<TerrainEntry, 32> kTerrain = {{
    {0x404040, kDerived, kDerived},  // 0
    {0x806060, kDerived, kDerived},  // 1
    {0x806060, kDerived, kDerived},  // 2
    {0x00ff00, kDerived, kDerived},  // 3
    {0x00c000, kDerived, kDerived},  // 4
    {0x008000, kDerived, kDerived},  // 5
    {0x004000, kDerived, kDerived},  // 6
    {0x406080, kDerived, kDerived},  // 7
    {0x808080, kDerived, kDerived},  // 8
    {0xf0f020, kDerived, kDerived},  // 9
    {0xc0c0c0, kDerived, kDerived},  // 10
    {0x808080, kDerived, kDerived},  // 11
    {0xf0f040, kDerived, kDerived},  // 12
    {0x808080, kDerived, kDerived},  // 13
    {0xf0f060, kDerived, kDerived},  // 14
    {0x409040, kDerived, kDerived},  // 15
    {0xf0f080, kDerived, kDerived},  // 16
    {0x20c040, kDerived, kDerived},  // 17
    {0x0000a0, kDerived, kDerived},  // 18
    {0x00f0f0, 0x00c0f0, 0x80ffff},  // 19
    {0x0020c0, kDerived, kDerived},  // 20
    {0x000070, kDerived, kDerived},  // 21
    {0x303030, kDerived, kDerived},  // 22
    {0x000000, kDerived, kDerived},  // 23
    {0xffffff, 0xa0f0ff, 0xc0ffff},  // 24
    {0xff2000, 0xe00000, 0xffa000},  // 25
    {0x806060, kDerived, kDerived},  // 26
    {0x404040, kDerived, kDerived},  // 27
    {0x806060, kDerived, kDerived},  // 28
    {0x20a060, kDerived, kDerived},  // 29
    {0xf0f0a0, kDerived, kDerived},  // 30
    {0xffffff, kDerived, kDerived},  // 31
}};

// Scales each channel on its own, truncating the integer division. The cap at 255 keeps a bright
// channel from carrying into its neighbour. For example, 0xf0f020 at 120 % becomes 0xffff26 (288
// capped, and 32 → 38), and at 90 % becomes 0xd8d81c.
int scale_colour(int rgb, int percent) {
    int result = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        int channel = std::min(((rgb >> shift) & 0xff) * percent / 100, 255);
        result |= channel << shift;
    }
    return result;
}

}  // namespace

// The three lookups share one bounds test, so any out-of-range code gets the default base and both
// derived shades.
TerrainColours terrain_colours(uint32_t code) {
    int base = code < kTerrain.size() ? kTerrain[code].base : kDefaultTerrain;
    int dark = code < kTerrain.size() ? kTerrain[code].dark : kDerived;
    int light = code < kTerrain.size() ? kTerrain[code].light : kDerived;
    // The table lists base, dark, light, but the result is built in the struct's order: dark,
    // base, light.
    return TerrainColours{dark == kDerived ? scale_colour(base, 90) : dark, base,
                          light == kDerived ? scale_colour(base, 120) : light};
}
