// Where the 23 buttons of the button panel go, in the narrow (compass above the user column) and
// the wide (compass beside it) arrangement. Plain geometry, so it can be checked without a display.
#pragma once

constexpr int kPanelButtonCount = 23;

struct ButtonCell {
    int x;
    int y;
    int width;
    int height;
};

// Cells in the panel's order: the 11 direction buttons (NW, N, NE, W, ?, E, SW, S, SE, Up, Dn),
// then user buttons b1 to b12. width and height are the panel's client size.
void layout_button_cells(bool wide, int width, int height, ButtonCell (&cells)[kPanelButtonCount]);
