// The map panel beside the output text: the room grid from the server's map tag, drawn into an
// off-screen bitmap, shown below a header with the area name, sliding after each move.
#pragma once
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>

#include "automap/map_canvas.h"
#include "automap/map_cell.h"

class AutomapWindow : public wxWindow {
public:
    static constexpr int kMinCellSize = 5;
    // The bitmap is (23c)² pixels: 41 gives a 739-pixel view and a 943 by 943 bitmap, enough for
    // a large screen, while an unbounded size would ask for hundreds of megabytes.
    static constexpr int kMaxCellSize = 41;
    static constexpr int kDefaultCellSize = 11;
    static constexpr int kHeaderHeight = 20;

    AutomapWindow(wxWindow* parent, wxWindowID id);
    ~AutomapWindow() override;

    void OnMapTag(const char* body, int length);
    void SetAreaName(const char* text);
    void ClearMap();
    void SetCellSize(int n);
    void Grow();
    void Shrink();
    void AllocateBitmap();
    void AnimateStep();
    void Redraw();
    // Draws the window's picture into dc, as the paint handler does.
    void PaintView(wxDC& dc);
    // The same with the logged-in state given, so the picture can be drawn without a frame.
    void PaintView(wxDC& dc, bool logged_in);

    // The drawing layers of the map bitmap, into a picture in memory. They read only the grid
    // and the cell size; Redraw decides whether to draw them at all.
    static void DrawMapLayers(MapCanvas& canvas, const MapGrid& grid, int cell_size);
    static void GetTerrainColours(unsigned code, wxColour* dark, wxColour* base, wxColour* light);
    // The rooms layer: its four steps below, in this order.
    static void DrawRooms(MapCanvas& canvas, const MapGrid& grid, int cell_size);
    static void DrawRoomSquares(MapCanvas& canvas, const MapGrid& grid, int cell_size);
    static void DrawLinkBlends(MapCanvas& canvas, const MapGrid& grid, int cell_size);
    static void DrawCornerBlends(MapCanvas& canvas, const MapGrid& grid, int cell_size);
    static void DrawSpeckles(MapCanvas& canvas, const MapGrid& grid, int cell_size);
    static void DrawTerrainEdges(MapCanvas& canvas, const MapGrid& grid, int cell_size);
    static void DrawPaths(MapCanvas& canvas, const MapGrid& grid, int cell_size);
    static void DrawMarkers(MapCanvas& canvas, const MapGrid& grid, int cell_size);
    static void DrawExits(MapCanvas& canvas, const MapGrid& grid, int cell_size);

    int cell_size = 11;
    int view_width = 199;
    int bitmap_side = 253;
    int repaint_pending = 0;
    int slide_x = 0;
    int slide_y = 0;
    MapGrid grid;
    wxMemoryDC memory_dc;
    std::unique_ptr<wxBitmap> bitmap;
    wxString area_name;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    bool HasBitmap() const;

    MapCanvas canvas_;  // the picture Redraw draws and copies into the bitmap

    wxDECLARE_EVENT_TABLE();
};

// A line whose colour (0xRRGGBB) runs from `from` at (x0, y0) towards `to`, both end points
// painted; the last point falls one step short of `to`.
void draw_gradient_line(MapCanvas& canvas, int x0, int y0, int x1, int y1, uint32_t from,
                        uint32_t to);
