// What an automap window shows, read back as images: its map bitmap and its painted view.
#pragma once
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "automap/automap_window.h"

// The map bitmap; the window's memory DC lets go of it while it is read.
inline wxImage window_map_image(AutomapWindow* window) {
    window->memory_dc.SelectObject(wxNullBitmap);
    wxImage image = window->bitmap->ConvertToImage();
    window->memory_dc.SelectObject(*window->bitmap);
    return image;
}

// The window's view as its paint handler draws it, onto a dark blue background.
inline wxImage window_painted_image(AutomapWindow* window, bool logged_in) {
    const int w = window->view_width;
    wxBitmap target(w, w + AutomapWindow::kHeaderHeight, 24);
    {
        wxMemoryDC dc(target);
        dc.SetBackground(wxBrush(wxColour(0x12, 0x34, 0x56)));
        dc.Clear();
        window->PaintView(dc, logged_in);
    }
    return target.ConvertToImage();
}
