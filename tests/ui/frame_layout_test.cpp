// Placement of the main window's children for every combination of map, buttons and gauges.
#include "ui/frame_layout.h"

#include <gtest/gtest.h>

// Found by argument lookup, so they live beside LayoutRect.
static bool operator==(const LayoutRect& a, const LayoutRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static std::ostream& operator<<(std::ostream& os, const LayoutRect& r) {
    return os << "(" << r.x << "," << r.y << "," << r.width << "," << r.height << ")";
}

namespace {

constexpr int kW = 1000;
constexpr int kH = 700;
constexpr int kI = 48;
constexpr int kWide = 190;
constexpr int kNarrow = 90;

struct LayoutCase {
    const char* name;
    int width, height;
    int logged_in, automap_display, button_display, hp_display;
    int map_width;  // m = 18 * cell + 1
    bool map_shown, panel_shown;
    LayoutRect automap, panel, vitals, input, output;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutRect kNone{};

// clang-format off
const LayoutCase kCases[] = {
    // Logged out: the map stays hidden whatever the switch says; narrow panel at full height.
    {"logged_out_buttons_gauges", kW, kH, 0, 1, 1, 1, 199, false, true,
     kNone, {910, 0, 90, 700}, {0, 623, 910, 29}, {0, 652, 910, 48}, {0, 0, 910, 623}},
    {"logged_out_buttons_no_gauges", kW, kH, 0, 1, 1, 0, 199, false, true,
     kNone, {910, 0, 90, 700}, kNone, {0, 652, 910, 48}, {0, 0, 910, 652}},
    // Cell size 11: the map is wider than the panel, so the column takes the map's width.
    {"map_c11_buttons_gauges", kW, kH, 1, 1, 1, 1, 199, true, true,
     {801, 0, 199, 219}, {801, 219, 199, 481}, {0, 623, 801, 29}, {0, 652, 801, 48},
     {0, 0, 801, 623}},
    {"map_c11_buttons_no_gauges", kW, kH, 1, 1, 1, 0, 199, true, true,
     {801, 0, 199, 219}, {801, 219, 199, 481}, kNone, {0, 652, 801, 48}, {0, 0, 801, 652}},
    // Cell size 7: the column stays 190 wide and the map sits at its left edge.
    {"map_c7_buttons_gauges", kW, kH, 1, 1, 1, 1, 127, true, true,
     {810, 0, 127, 147}, {810, 147, 190, 553}, {0, 623, 810, 29}, {0, 652, 810, 48},
     {0, 0, 810, 623}},
    {"map_no_buttons_gauges", kW, kH, 1, 1, 0, 1, 199, true, false,
     {801, 0, 199, 219}, kNone, {0, 623, 801, 29}, {0, 652, 801, 48}, {0, 0, 801, 623}},
    {"map_no_buttons_no_gauges", kW, kH, 1, 1, 0, 0, 127, true, false,
     {873, 0, 127, 147}, kNone, kNone, {0, 652, 873, 48}, {0, 0, 873, 652}},
    {"map_off_logged_in_buttons", kW, kH, 1, 0, 1, 1, 199, false, true,
     kNone, {910, 0, 90, 700}, {0, 623, 910, 29}, {0, 652, 910, 48}, {0, 0, 910, 623}},
    {"nothing_beside_gauges", kW, kH, 1, 0, 0, 1, 199, false, false,
     kNone, kNone, {0, 623, 1000, 29}, {0, 652, 1000, 48}, {0, 0, 1000, 623}},
    {"nothing_beside_no_gauges", kW, kH, 0, 0, 0, 0, 199, false, false,
     kNone, kNone, kNone, {0, 652, 1000, 48}, {0, 0, 1000, 652}},
    // A client area smaller than the fixed parts: positions go negative, sizes stop at 0.
    {"tiny_logged_out", 50, 40, 0, 1, 1, 1, 199, false, true,
     kNone, {-40, 0, 90, 40}, {0, -37, 0, 29}, {0, -8, 0, 48}, {0, 0, 0, 0}},
    {"tiny_map_shown", 150, 100, 1, 1, 1, 1, 199, true, true,
     {-49, 0, 199, 219}, {-49, 219, 199, 0}, {0, 23, 0, 29}, {0, 52, 0, 48}, {0, 0, 0, 23}},
};
// clang-format on

class FrameLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(FrameLayoutTest, PlacesEveryChild) {
    const LayoutCase& c = GetParam();
    FrameLayoutInput in;
    in.width = c.width;
    in.height = c.height;
    in.logged_in = c.logged_in;
    in.automap_display = c.automap_display;
    in.button_display = c.button_display;
    in.hp_display = c.hp_display;
    in.input_height = kI;
    in.map_width = c.map_width;
    in.panel_width = automap_shown(c.logged_in, c.automap_display) ? kWide : kNarrow;

    FrameLayout out = compute_frame_layout(in);
    EXPECT_EQ(out.map_shown, c.map_shown);
    EXPECT_EQ(out.panel_shown, c.panel_shown);
    EXPECT_EQ(out.vitals_shown, c.hp_display != 0);
    if (c.panel_shown) {
        EXPECT_EQ(out.panel_wide, c.map_shown);
        EXPECT_EQ(out.button_panel, c.panel);
    }
    if (c.map_shown) {
        EXPECT_EQ(out.automap, c.automap);
    }
    if (c.hp_display) {
        EXPECT_EQ(out.vitals_bar, c.vitals);
    }
    EXPECT_EQ(out.input_line, c.input);
    EXPECT_EQ(out.output_view, c.output);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameLayoutTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
