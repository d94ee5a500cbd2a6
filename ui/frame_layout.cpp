// The main window's placement table: right column (map over buttons, or buttons alone), then the
// input line, the gauges and the output view stacked in the left column.
#include "ui/frame_layout.h"

namespace {

LayoutRect MakeRect(int x, int y, int width, int height) {
    LayoutRect r;
    r.x = x;
    r.y = y;
    r.width = width > 0 ? width : 0;
    r.height = height > 0 ? height : 0;
    return r;
}

}  // namespace

FrameLayout compute_frame_layout(const FrameLayoutInput& in) {
    FrameLayout out;
    const int w = in.width;
    const int h = in.height;
    int left = w;  // width of the left column

    out.panel_shown = in.button_display != 0;
    out.map_shown = automap_shown(in.logged_in, in.automap_display);
    if (out.map_shown) {
        const int m = in.map_width;
        const int map_height = m + kMapHeaderHeight;
        if (out.panel_shown) {
            out.panel_wide = true;
            int p = in.panel_width;
            if (p < m) {
                p = m;
            }
            left = w - p;
            out.button_panel = MakeRect(left, map_height, p, h - map_height);
        } else {
            left = w - m;
        }
        out.automap = MakeRect(left, 0, m, map_height);
    } else if (out.panel_shown) {
        out.panel_wide = false;
        left = w - in.panel_width;
        out.button_panel = MakeRect(left, 0, in.panel_width, h);
    }

    const int input = in.input_height;
    out.input_line = MakeRect(0, h - input, left, input);
    int vitals = 0;
    out.vitals_shown = in.hp_display != 0;
    if (out.vitals_shown) {
        vitals = kVitalsBarHeight;
        out.vitals_bar = MakeRect(0, h - input - kVitalsBarHeight, left, kVitalsBarHeight);
    }
    out.output_view = MakeRect(0, 0, left, h - input - vitals);
    return out;
}
