// Geometry of the button panel's two arrangements.
#include "ui/button_layout.h"

namespace {

constexpr int kDirectionCount = 11;
constexpr int kUpIndex = 9;
constexpr int kDownIndex = 10;
constexpr int kUserCount = 12;

// Narrow arrangement: fixed cells, and the user column starts 10 pixels below the compass.
constexpr int kNarrowCell = 30;
constexpr int kNarrowUserTop = 130;
constexpr int kNarrowWidth = 90;
constexpr int kNarrowHalf = 45;

// Wide arrangement: the cell never gets smaller than this.
constexpr int kWideMinimumCell = 30;

}  // namespace

void layout_button_cells(bool wide, int width, int height, ButtonCell (&cells)[kPanelButtonCount]) {
    int cell = kNarrowCell;
    int compass_top = kNarrowCell;
    if (wide) {
        // Six cells across, less a margin, and twelve user rows down, less a margin; the
        // smaller decides.
        cell = (width - 10) / 6;
        const int by_height = (height - 20) / 12;
        if (by_height < cell) cell = by_height;
        if (cell < kWideMinimumCell) cell = kWideMinimumCell;
        compass_top = cell;
    }
    // The nine compass buttons, three by three, below the Up and Dn row.
    for (int i = 0; i < 9; ++i) {
        cells[i] = {(i % 3) * cell, compass_top + (i / 3) * cell, cell, cell};
    }
    if (wide) {
        const int column = 3 * cell;
        const int half = column / 2;
        cells[kDownIndex] = {0, 0, half, cell};
        cells[kUpIndex] = {column - half, 0, half, cell};
        for (int k = 0; k < kUserCount; ++k) {
            cells[kDirectionCount + k] = {width - column, k * cell, column, cell};
        }
    } else {
        cells[kDownIndex] = {0, 0, kNarrowHalf, kNarrowCell};
        cells[kUpIndex] = {kNarrowHalf, 0, kNarrowHalf, kNarrowCell};
        for (int k = 0; k < kUserCount; ++k) {
            cells[kDirectionCount + k] = {0, kNarrowUserTop + k * kNarrowCell, kNarrowWidth,
                                          kNarrowCell};
        }
    }
}
