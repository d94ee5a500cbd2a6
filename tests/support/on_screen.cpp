#include "tests/support/on_screen.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "output/output_text.h"
#include "output/text_row.h"
#include "output/text_segment.h"
#include "tests/support/gui_test_support.h"
#include "ui/input_line.h"
#include "ui/main_frame.h"

// Last: the X headers define macros (None, Bool, Status) that clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

Display* XDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

}  // namespace

bool ShowWithInputFocus(MainFrame* frame) {
    frame->Show();
    frame->Raise();
    if (!WaitFor("the frame on screen", [frame] { return frame->IsShownOnScreen(); })) {
        return false;
    }
    // Without a window manager the keyboard follows the pointer; with one, the raised frame has it.
    InputLine* line = frame->input_line;
    wxUIActionSimulator pointer;
    pointer.MouseMove(line->GetScreenRect().GetPosition() + wxPoint(5, 5));
    line->SetFocus();
    bool focused = WaitFor("the keyboard focus in the input line",
                           [line] { return wxWindow::FindFocus() == line; });
    // Paints queued by showing the frame reach the screen before a test looks at it.
    RunToolkitFor(100);
    return focused;
}

void RunToolkitFor(int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(2);
    } while (std::chrono::steady_clock::now() < end);
}

wxSize ResizeClientLikeAWindowManager(wxWindow* top, int width, int height) {
    Display* display = XDisplay();
    const ::Window window =
        gdk_x11_window_get_xid(gtk_widget_get_window(static_cast<GtkWidget*>(top->GetHandle())));
    // The menu bar takes the difference between the window and its client area.
    const wxSize extra = top->GetSize() - top->GetClientSize();
    int outer_width = width + extra.x;
    int outer_height = height + extra.y;
    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &hints, &supplied) && (hints.flags & PMinSize)) {
        outer_width = std::max(outer_width, hints.min_width);
        outer_height = std::max(outer_height, hints.min_height);
    }
    outer_width = std::max(outer_width, 1);
    outer_height = std::max(outer_height, 1);
    XResizeWindow(display, window, outer_width, outer_height);
    XFlush(display);
    return wxSize(outer_width, outer_height) - extra;
}

wxImage ScreenImage(wxWindow* window) {
    // Read from the display server itself: the toolkit's screen context can hand back an older
    // picture than the one on the display.
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    wxImage image(std::max(size.x, 1), std::max(size.y, 1));
    Display* display = XDisplay();
    XSync(display, False);  // every drawing request sent so far is on the screen
    XImage* shot = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y,
                             image.GetWidth(), image.GetHeight(), AllPlanes, ZPixmap);
    if (shot == nullptr) {
        ADD_FAILURE() << "cannot read the screen";
        return image;
    }
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
        }
    }
    XDestroyImage(shot);
    return image;
}

std::string PixelAt(const wxImage& image, int x, int y) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", image.GetRed(x, y), image.GetGreen(x, y),
                  image.GetBlue(x, y));
    return text;
}

namespace {

int VisibleRowCount(OutputText& text, int height) {
    if (text.line_height <= 0) return 0;
    return std::min(height / text.line_height, text.bottom_row + 1);
}

}  // namespace

std::string InkedRowsOnScreen(OutputText& text) {
    const wxImage image = ScreenImage(&text);
    const int h = image.GetHeight();
    const int lh = text.line_height;
    std::string rows;
    for (int k = 0; k < VisibleRowCount(text, h); ++k) {
        // Row bottom_row - k fills the band [h - (k + 1) * lh, h - k * lh).
        bool ink = false;
        for (int y = h - (k + 1) * lh; y < h - k * lh && !ink; ++y) {
            for (int x = 0; x < image.GetWidth() && !ink; ++x) {
                ink = image.GetRed(x, y) | image.GetGreen(x, y) | image.GetBlue(x, y);
            }
        }
        rows += ink ? '#' : '.';
    }
    return rows;
}

std::string InkedRowsInText(OutputText& text) {
    std::string rows;
    const int count = VisibleRowCount(text, text.GetClientSize().y);
    for (int k = 0; k < count; ++k) {
        bool ink = false;
        if (const TextRow* row = text.RowAt(text.bottom_row - k)) {
            for (const TextSegment* piece = row->head; piece && !ink; piece = piece->next) {
                for (int i = 0; i < piece->length && !ink; ++i) {
                    ink = static_cast<unsigned char>(piece->text[i]) > ' ';
                }
            }
        }
        rows += ink ? '#' : '.';
    }
    return rows;
}
