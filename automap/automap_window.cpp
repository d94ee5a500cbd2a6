// The automap window: its grid and cell size, the map and area-name tags, the off-screen bitmap,
// painting and the slide after each move.
#include "automap/automap_window.h"

#include <wx/dcbuffer.h>

#include <algorithm>

#include "automap/map_body_parser.h"
#include "automap/map_drawing.h"
#include "core/profile.h"
#include "core/settings.h"
#include "ui/main_frame.h"

// clang-format off
wxBEGIN_EVENT_TABLE(AutomapWindow, wxWindow)
    EVT_PAINT(AutomapWindow::OnPaint)
    EVT_SET_FOCUS(AutomapWindow::OnSetFocus)
    EVT_ERASE_BACKGROUND(AutomapWindow::OnEraseBackground)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

constexpr uint32_t kBackground = 0x000000;

bool player_logged_in() { return main_frame != nullptr && main_frame->logged_in != 0; }

int clamp_cell_size(int c) {
    return std::clamp(c, AutomapWindow::kMinCellSize, AutomapWindow::kMaxCellSize);
}

}  // namespace

AutomapWindow::AutomapWindow(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "panel") {
    SetBackgroundStyle(wxBG_STYLE_CUSTOM);  // the window paints all of its area itself
    // A stored size is used as it is (even included) until a size operation makes it odd.
    cell_size = clamp_cell_size(current_profile ? current_profile->automap_size : kDefaultCellSize);
    repaint_pending = 0;
    slide_x = 0;
    slide_y = 0;
    AllocateBitmap();
}

AutomapWindow::~AutomapWindow() { memory_dc.SelectObject(wxNullBitmap); }

bool AutomapWindow::HasBitmap() const { return bitmap && bitmap->IsOk() && memory_dc.IsOk(); }

void AutomapWindow::OnMapTag(const char* body, int length) {
    ClearMap();
    char slide = parse_map_body(body, length, grid);
    Redraw();
    slide_x = 0;
    slide_y = 0;
    // Direction of the slide for the moves "A" to "H": up, right, down, left, up-right,
    // down-right, down-left, up-left. Any other letter: no slide.
    static constexpr int kSlide[8][2] = {{0, 1},  {-1, 0},  {0, -1}, {1, 0},
                                         {-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    if (slide >= 'A' && slide <= 'H') {
        slide_x = kSlide[slide - 'A'][0] * cell_size;
        slide_y = kSlide[slide - 'A'][1] * cell_size;
    }
    // The view starts on the room the player left, one room (two cells) against the move.
    slide_x *= 2;
    slide_y *= 2;
}

void AutomapWindow::SetAreaName(const char* text) {
    area_name = text ? wxString::From8BitData(text) : wxString();
}

void AutomapWindow::ClearMap() {
    slide_x = 0;
    slide_y = 0;
    for (auto& column : grid) {
        for (auto& cell : column) {
            cell = MapCell{};
        }
    }
    Redraw();
}

void AutomapWindow::SetCellSize(int n) {
    cell_size = clamp_cell_size(n | 1);
    AllocateBitmap();
    Redraw();
}

void AutomapWindow::Grow() {
    cell_size = clamp_cell_size(cell_size + 2);
    AllocateBitmap();
    Redraw();
}

void AutomapWindow::Shrink() {
    cell_size = clamp_cell_size(cell_size - 2);
    AllocateBitmap();
    Redraw();
}

void AutomapWindow::AllocateBitmap() {
    view_width = 18 * cell_size + 1;
    if (current_profile) {
        current_profile->automap_size = cell_size;  // the profile holds the size in use
    }
    bitmap_side = MAP_GRID_SIZE * cell_size;
    memory_dc.SelectObject(wxNullBitmap);
    bitmap = std::make_unique<wxBitmap>(bitmap_side, bitmap_side, wxBITMAP_SCREEN_DEPTH);
    if (bitmap->IsOk()) {
        memory_dc.SelectObject(*bitmap);
    } else {
        // Without a bitmap the map simply stays blank; drawing and painting check for it.
        bitmap.reset();
    }
}

void AutomapWindow::AnimateStep() {
    if (!repaint_pending) {
        return;
    }
    int step = cell_size / 4;
    if (slide_x > 0) {
        slide_x = std::max(slide_x - step, 0);
    } else if (slide_x < 0) {
        slide_x = std::min(slide_x + step, 0);
    }
    if (slide_y > 0) {
        slide_y = std::max(slide_y - step, 0);
    } else if (slide_y < 0) {
        slide_y = std::min(slide_y + step, 0);
    }
    // GTK paints only inside paint events: invalidate and have the paint happen now.
    Refresh();
    Update();
    if (slide_x == 0 && slide_y == 0) {
        repaint_pending = 0;
    }
}

void AutomapWindow::Redraw() {
    repaint_pending = 0;
    if (HasBitmap()) {
        canvas_.Reset(bitmap_side, bitmap_side, kBackground);
        if (player_logged_in()) {
            DrawMapLayers(canvas_, grid, cell_size);
        }
        // The whole picture goes into the bitmap at once; the DC lets go of it meanwhile.
        memory_dc.SelectObject(wxNullBitmap);
        canvas_.CopyTo(*bitmap);
        memory_dc.SelectObject(*bitmap);
    }
    repaint_pending = 1;
}

void AutomapWindow::DrawMapLayers(MapCanvas& canvas, const MapGrid& grid, int cell_size) {
    DrawRooms(canvas, grid, cell_size);
    DrawTerrainEdges(canvas, grid, cell_size);
    DrawPaths(canvas, grid, cell_size);
    DrawMarkers(canvas, grid, cell_size);
    DrawExits(canvas, grid, cell_size);
}

void AutomapWindow::PaintView(wxDC& dc) { PaintView(dc, player_logged_in()); }

void AutomapWindow::PaintView(wxDC& dc, bool logged_in) {
    const int w = view_width;
    const int h = w + kHeaderHeight;
    const int s = bitmap_side;
    prepare_map_dc(dc);

    dc.SetTextForeground(*wxWHITE);
    dc.SetTextBackground(*wxBLACK);
    if (output_font) {
        dc.SetFont(*output_font);
    }
    int text_height = dc.GetTextExtent("Test").GetHeight();
    int text_top = (kHeaderHeight - text_height) / 2;  // above the window for a tall font

    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(map_pen(*wxBLACK));
    dc.DrawRectangle(1, 1, w - 2, h - 2);
    dc.DrawText(area_name, 5, text_top);

    if (HasBitmap()) {
        dc.Blit(1, kHeaderHeight + 1, w - 2, w - 2, &memory_dc, s / 2 + slide_x - w / 2 + 1,
                s / 2 + slide_y - w / 2 + 1, wxCOPY, false);
    }

    dc.SetPen(map_pen(wxColour(0xff, 0xff, 0xff)));
    map_line(dc, 0, 0, w, 0);
    map_line(dc, 0, 0, 0, h);
    map_line(dc, 0, h - 1, w, h - 1);
    map_line(dc, w - 1, 0, w - 1, h);
    map_line(dc, 0, kHeaderHeight, w, kHeaderHeight);

    if (logged_in) {
        // The player's own room, always the centre of the grid.
        dc.SetPen(map_pen(wxColour(0xff, 0x00, 0x00)));
        int mx = w / 2 + 1;
        int my = w / 2 + kHeaderHeight + 1;
        int r = cell_size / 2;
        map_line(dc, mx, my - r, mx + r, my);
        map_line(dc, mx + r, my, mx, my + r);
        map_line(dc, mx, my + r, mx - r, my);
        map_line(dc, mx - r, my, mx, my - r);
    }
}

void AutomapWindow::OnPaint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    PaintView(dc);
}

void AutomapWindow::OnSetFocus(wxFocusEvent&) {
    if (main_frame) {
        main_frame->FocusInputLine();
    }
}

void AutomapWindow::OnEraseBackground(wxEraseEvent&) {
    // Painting covers the whole window; erasing first would only flicker.
}
