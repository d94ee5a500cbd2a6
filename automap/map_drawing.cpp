// Pixel-exact lines and pens for the automap.
#include "automap/map_drawing.h"

#include <wx/dc.h>
#include <wx/graphics.h>

wxPen map_pen(const wxColour& colour) {
    wxPen pen(colour, 1, wxPENSTYLE_SOLID);
    pen.SetCap(wxCAP_BUTT);  // a round or square cap would paint the end point too
    return pen;
}

void prepare_map_dc(wxDC& dc) {
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
    }
}

void map_line(wxDC& dc, int x0, int y0, int x1, int y1) {
    if (x0 == x1 && y0 == y1) {
        return;
    }
    if (x0 == x1 || y0 == y1) {
        // Straight lines with a butt-capped pen cover exactly the pixels from the first point
        // up to the last, and are far cheaper than point by point.
        dc.DrawLine(x0, y0, x1, y1);
        return;
    }
    for_each_line_point(x0, y0, x1, y1, [&dc](int x, int y) { dc.DrawPoint(x, y); });
}

wxColour rgb_colour(int rgb) { return wxColour((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }
