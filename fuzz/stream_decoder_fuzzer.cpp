// Server bytes through the real main window's stream decoder and tag dispatch, cut into reads
// at places the input chooses, as the network would deliver them.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "fuzz/fuzz_support.h"
#include "output/output_view.h"
#include "ui/main_frame.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MainFrame* frame = FreshFrame();
    ForEachPiece(data, size, [frame](const char* bytes, int length) {
        frame->ProcessServerData(bytes, length);
    });
    // What arrived must also paint: rows, styles and the frame around them.
    static wxBitmap bitmap(320, 200);
    wxMemoryDC dc(bitmap);
    frame->output_view->output_text.PaintRows(dc);
    frame->output_view->PaintFrame(dc);
    return 0;
}
