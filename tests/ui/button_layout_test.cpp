// Geometry of the button panel's narrow and wide arrangements.
#include "ui/button_layout.h"

#include <gtest/gtest.h>

namespace {

// Indices into the cells array: the nine compass cells in row order with the exits cell in the
// middle, then up, down, and the twelve user buttons kB1 to kB12.
constexpr int kNW = 0, kN = 1, kNE = 2, kW = 3, kExits = 4, kE = 5, kSW = 6, kS = 7, kSE = 8;
constexpr int kUp = 9, kDn = 10, kB1 = 11, kB12 = 22;

bool Same(const ButtonCell& a, const ButtonCell& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Show(const ButtonCell& c) {
    return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.width) +
           "x" + std::to_string(c.height) + ")";
}

TEST(ButtonLayoutTest, NarrowCellsAreFixedWhateverThePanelSize) {
    // Narrow: down at x 0 and up at x 45 share the top 30-pixel row, the compass grid fills rows
    // 30 to 90, and the user buttons stack every 30 pixels from y 130, each 90 wide.
    const ButtonCell expected[kPanelButtonCount] = {
        {0, 30, 30, 30},  {30, 30, 30, 30}, {60, 30, 30, 30}, {0, 60, 30, 30},  {30, 60, 30, 30},
        {60, 60, 30, 30}, {0, 90, 30, 30},  {30, 90, 30, 30}, {60, 90, 30, 30}, {45, 0, 45, 30},
        {0, 0, 45, 30},   {0, 130, 90, 30}, {0, 160, 90, 30}, {0, 190, 90, 30}, {0, 220, 90, 30},
        {0, 250, 90, 30}, {0, 280, 90, 30}, {0, 310, 90, 30}, {0, 340, 90, 30}, {0, 370, 90, 30},
        {0, 400, 90, 30}, {0, 430, 90, 30}, {0, 460, 90, 30},
    };
    // A panel too small for the buttons and a zero size get the same cells.
    const int sizes[][2] = {{90, 728}, {90, 200}, {300, 1000}, {0, 0}};
    for (const auto& size : sizes) {
        ButtonCell cells[kPanelButtonCount];
        layout_button_cells(false, size[0], size[1], cells);
        for (int i = 0; i < kPanelButtonCount; ++i) {
            EXPECT_TRUE(Same(cells[i], expected[i]))
                << "button " << i << " at " << size[0] << "x" << size[1] << ": " << Show(cells[i]);
        }
    }
    ButtonCell cells[kPanelButtonCount];
    layout_button_cells(false, 90, 300, cells);
    // 460 + 30: the last button keeps its place below a 300-pixel panel.
    EXPECT_EQ(cells[kB12].y + cells[kB12].height, 490);  // b12 ends at 490, cut off or not
}

struct WideCase {
    const char* name;
    int width, height;
    int cell;
};

TEST(ButtonLayoutTest, WideCellFollowsTheSmallerOfWidthAndHeight) {
    // In the width cases six cells plus a 10-pixel gap fill the width, e.g. 250 = 6 * 40 + 10; at
    // 0 by 0 the cell stays 30 and the user column starts at x -90.
    const WideCase cases[] = {
        {"frame's smallest wide width", 190, 500, 30},
        {"width decides", 250, 600, 40},
        {"height decides", 400, 404, 32},
        {"raised to the floor", 400, 200, 30},
        {"31-pixel cells", 196, 600, 31},
        {"negative space", 0, 0, 30},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonCell cells[kPanelButtonCount];
        layout_button_cells(true, c.width, c.height, cells);
        const int b = c.cell;
        const int column = 3 * b;
        // Down takes the left half and up the right half, both floor-divided, so an odd column
        // leaves one pixel between them.
        const int half = column / 2;
        EXPECT_TRUE(Same(cells[kDn], {0, 0, half, b})) << Show(cells[kDn]);
        EXPECT_TRUE(Same(cells[kUp], {column - half, 0, half, b})) << Show(cells[kUp]);
        const int compass[9] = {kNW, kN, kNE, kW, kExits, kE, kSW, kS, kSE};
        for (int i = 0; i < 9; ++i) {
            // Compass cell i sits in column i % 3 and row 1 + i / 3, under the up/down row.
            const ButtonCell want = {(i % 3) * b, (1 + i / 3) * b, b, b};
            EXPECT_TRUE(Same(cells[compass[i]], want))
                << "compass " << i << Show(cells[compass[i]]);
        }
        for (int k = 0; k < 12; ++k) {
            // User buttons stack from the top, flush with the right edge.
            const ButtonCell want = {c.width - column, k * b, column, b};
            EXPECT_TRUE(Same(cells[kB1 + k], want)) << "b" << k + 1 << Show(cells[kB1 + k]);
        }
    }
}

TEST(ButtonLayoutTest, WideUpAndDownSplitAnOddColumn) {
    ButtonCell cells[kPanelButtonCount];
    layout_button_cells(true, 196, 600, cells);  // B = 31, T = 93, H = 46
    EXPECT_TRUE(Same(cells[kDn], {0, 0, 46, 31})) << Show(cells[kDn]);
    // 47 = 93 - 46, leaving x 46 uncovered.
    EXPECT_TRUE(Same(cells[kUp], {47, 0, 46, 31})) << Show(cells[kUp]);
    EXPECT_TRUE(Same(cells[kB12], {196 - 93, 11 * 31, 93, 31})) << Show(cells[kB12]);
}

}  // namespace
