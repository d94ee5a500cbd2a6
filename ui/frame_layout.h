// Where the main window's children go, as a pure function of the client size and the layout
// switches, so the placement can be checked without a window.
#pragma once

// Fixed parts of the layout, in pixels.
constexpr int kVitalsBarHeight = 29;
constexpr int kMapHeaderHeight = 20;

struct LayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct FrameLayoutInput {
    int width = 0;   // client width W
    int height = 0;  // client height H
    int logged_in = 0;
    int automap_display = 0;
    int button_display = 0;
    int hp_display = 0;
    int input_height = 0;  // I
    int map_width = 0;     // m: the automap's view width
    int panel_width = 0;   // the button panel's width in the state the layout puts it in
};

struct FrameLayout {
    bool map_shown = false;
    bool panel_shown = false;
    bool panel_wide = false;  // the panel sits under the map, in the right column
    bool vitals_shown = false;
    LayoutRect automap;       // meaningful only while map_shown
    LayoutRect button_panel;  // meaningful only while panel_shown
    LayoutRect vitals_bar;    // meaningful only while vitals_shown
    LayoutRect input_line;
    LayoutRect output_view;
};

// The map needs both the player's wish and a logged-in session.
inline bool automap_shown(int logged_in, int automap_display) {
    return logged_in != 0 && automap_display != 0;
}

// Widths and heights that come out zero or negative (a client area smaller than the fixed parts)
// are returned as 0: a toolkit child given -1 would pick a size of its own instead.
FrameLayout compute_frame_layout(const FrameLayoutInput& in);
