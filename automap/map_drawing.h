// Pixel-exact drawing primitives for the automap. The map's picture is defined pixel by pixel:
// a line paints its first point and not its last, a point is one pixel and nothing is smoothed.
// The toolkit's own line drawing (anti-aliased, with caps, through cairo) does not keep to that
// for slanted lines, so these do.
#pragma once
#include <wx/colour.h>
#include <wx/pen.h>

class wxDC;

// A 1-pixel solid pen whose lines end exactly at their end point.
wxPen map_pen(const wxColour& colour);
// Turns smoothing off, so fills and points land on whole pixels.
void prepare_map_dc(wxDC& dc);
// A line in the current pen from (x0, y0) up to, but not including, (x1, y1).
void map_line(wxDC& dc, int x0, int y0, int x1, int y1);
// A colour given as 0xRRGGBB.
wxColour rgb_colour(int rgb);
