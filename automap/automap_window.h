// The map panel beside the output text: the room grid from the server's map tag, drawn into an
// off-screen bitmap, shown below a header with the area name, sliding after each move.
#pragma once
#include <memory>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>
#include "automap/map_cell.h"

class AutomapWindow : public wxWindow {
public:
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

    wxDECLARE_EVENT_TABLE();
};
