// Text with colour escapes through the output view's decoder, cut into pieces at places the
// input chooses, then laid out and painted.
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
    OutputView* view = FreshFrame()->output_view;
    view->text_written = 0;
    ForEachPiece(data, size,
                 [view](const char* bytes, int length) { view->WriteAnsiText(bytes, length); });
    view->FlushRun();
    if (view->text_written) view->RefreshText();
    static wxBitmap bitmap(320, 200);
    wxMemoryDC dc(bitmap);
    view->output_text.PaintRows(dc);
    return 0;
}
