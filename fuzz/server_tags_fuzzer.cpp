// Tag bodies through the real tag dispatch; the first byte picks the tag's name. Bodies come as
// the decoder hands them over: terminated, at most 14999 bytes, possibly holding NUL bytes.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "ui/button_panel.h"
#include "ui/main_frame.h"

namespace {

const char* const kNames[] = {
    "hp",  "dirs", "b1",          "b12", "b1t",    "b12t", "b13",   "b0",
    "b-1", "b07",  "b4294967297", "b",   "bclear", "uuid", "login", "areaname",
};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    StartToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* name = kNames[data[0] % kNameCount];
    const size_t length = std::min<size_t>(size - 1, kTagBodySize - 2);
    const std::string body(reinterpret_cast<const char*>(data + 1), length);

    MainFrame* frame = FreshFrame();
    frame->logged_in = 1;
    frame->OnServerTag(name, body.c_str(), static_cast<int>(length));

    // The gauges and buttons must paint whatever values the body left.
    static wxBitmap bitmap(600, 40);
    wxMemoryDC dc(bitmap);
    frame->vitals_bar.PaintBar(dc, 600, 40, true);
    frame->vitals_bar.PaintBar(dc, 37, 40, true);
    frame->button_panel->Layout();
    return 0;
}
