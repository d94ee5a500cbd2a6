// Pixel-exact drawing primitives for the automap. The map's picture is defined pixel by pixel:
// a line paints its first point and not its last, a point is one pixel and nothing is smoothed.
// The toolkit's own line drawing (anti-aliased, with caps, through cairo) does not keep to that
// for slanted lines, so these do.
#pragma once
#include <wx/colour.h>
#include <wx/pen.h>

#include <cstdint>
#include <cstdlib>

class wxDC;

// A 1-pixel solid pen whose lines end exactly at their end point.
wxPen map_pen(const wxColour& colour);
// Turns smoothing off, so fills and points land on whole pixels.
void prepare_map_dc(wxDC& dc);
// A line in the current pen from (x0, y0) up to, but not including, (x1, y1).
void map_line(wxDC& dc, int x0, int y0, int x1, int y1);
// A colour given as 0xRRGGBB.
wxColour rgb_colour(int rgb);

// The points of a slanted line from (x0, y0) up to, but not including, (x1, y1), in order: the
// one stepping rule of every line the map draws, on a DC or in memory.
template <typename Plot>
void for_each_line_point(int x0, int y0, int x1, int y1, Plot plot) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    int x = x0;
    int y = y0;
    while (x != x1 || y != y1) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}
