// The colour table: RGB per code and intensity, and the CSS class names the HTML log uses.
#include <gtest/gtest.h>
#include <string>
#include "output/colour_table.h"

namespace {

struct ColourCase {
    const char* name;
    int code;
    int attributes;
    int rgb;
    const char* css_class;
};

const ColourCase kColourCases[] = {
    {"red_dim", 0x31, kAttrDim, 0x660000, "dred"},
    {"red_normal", 0x31, kAttrNone, 0xaa0000, "red"},
    {"red_bright", 0x31, kAttrBright, 0xff6666, "bred"},
    {"green_dim", 0x32, kAttrDim, 0x006600, "dgreen"},
    {"green_normal", 0x32, kAttrNone, 0x00aa00, "green"},
    {"green_bright", 0x32, kAttrBright, 0x66ff66, "bgreen"},
    {"yellow_dim", 0x33, kAttrDim, 0x884400, "dyellow"},
    {"yellow_normal", 0x33, kAttrNone, 0xcc8800, "yellow"},
    {"yellow_bright", 0x33, kAttrBright, 0xffff00, "byellow"},
    {"blue_dim", 0x34, kAttrDim, 0x000088, "dblue"},
    {"blue_normal", 0x34, kAttrNone, 0x3333cc, "blue"},
    {"blue_bright", 0x34, kAttrBright, 0x6666ff, "bblue"},
    {"purple_dim", 0x35, kAttrDim, 0x660088, "dpurple"},
    {"purple_normal", 0x35, kAttrNone, 0xaa00cc, "purple"},
    {"purple_bright", 0x35, kAttrBright, 0xff80ff, "bpurple"},
    {"cyan_dim", 0x36, kAttrDim, 0x006666, "dcyan"},
    {"cyan_normal", 0x36, kAttrNone, 0x00aaaa, "cyan"},
    {"cyan_bright", 0x36, kAttrBright, 0x66ffff, "bcyan"},
    {"white_dim", 0x37, kAttrDim, 0x606060, "dwhite"},
    {"white_normal", 0x37, kAttrNone, 0xa0a0a0, "white"},
    {"white_bright", 0x37, kAttrBright, 0xffffff, "bwhite"},
    // Blink and reverse are shown and logged in the normal colour.
    {"blink_is_plain", 0x34, kAttrBlink, 0x3333cc, "blue"},
    {"reverse_is_plain", 0x36, kAttrReverse, 0x00aaaa, "cyan"},
    // Never produced by the decoder, but bright is the one that counts.
    {"bright_before_dim", 0x32, kAttrBright | kAttrDim, 0x66ff66, "bgreen"},
};

TEST(ColourTable, RgbAndClassPerCodeAndAttribute) {
    for (const auto& c : kColourCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colour_rgb(c.code, c.attributes), c.rgb);
        EXPECT_STREQ(colour_class_name(c.code, c.attributes), c.css_class);
        const ColourEntry* entry = find_colour(c.code);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->code, c.code);
    }
}

TEST(ColourTable, UnknownCodesHaveNoEntryAndTheBogusClass) {
    // 0x30 is black (ignored), 0x38 past white, 31 is the decimal parameter rather than the
    // packed code, 0x131 what "131" packs to.
    for (int code : {0, 0x30, 0x38, 31, 0x131, -1}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(find_colour(code), nullptr);
        EXPECT_STREQ(colour_class_name(code, kAttrNone), "bogus");
        EXPECT_STREQ(colour_class_name(code, kAttrBright), "bogus");
    }
}

}  // namespace
