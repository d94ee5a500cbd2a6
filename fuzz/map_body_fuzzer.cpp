// The map tag's body: the plain parser on exactly the input's bytes, and the automap window
// parsing and drawing it at the smallest cell size, sliding included.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cstring>
#include <string>

#include "automap/automap_window.h"
#include "automap/map_body_parser.h"
#include "fuzz/fuzz_support.h"
#include "ui/main_frame.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(std::min<size_t>(size, kTagBodySize - 2));

    // Not terminated: any read past `length` is out of the input's buffer.
    MapGrid grid;
    parse_map_body(bytes, length, grid);
    // Terminated, length unknown, as a negative length says.
    const std::string body(bytes, static_cast<size_t>(length));
    MapGrid by_terminator;
    parse_map_body(body.c_str(), -1, by_terminator);

    MainFrame* frame = FreshFrame();
    frame->logged_in = 1;  // the map draws only for a logged-in player
    AutomapWindow* automap = frame->automap;
    if (automap->cell_size != AutomapWindow::kMinCellSize) {
        automap->SetCellSize(AutomapWindow::kMinCellSize);
    }
    automap->OnMapTag(body.c_str(), length);
    static wxBitmap view(automap->view_width + 8, automap->view_width + 40);
    wxMemoryDC dc(view);
    automap->PaintView(dc, true);  // at the start of the slide, the most offset picture
    // Slide to rest as the ticks would.
    for (int step = 0; step < 8 && (automap->slide_x != 0 || automap->slide_y != 0); ++step) {
        automap->AnimateStep();
    }
    automap->PaintView(dc, true);
    return 0;
}
