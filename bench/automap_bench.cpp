// Timing figures of the automap: one whole redraw of a busy grid (every room present, roads,
// stars, closed and coloured links) at the default, the big and the largest cell size, and the
// same redraw split by layer.
#include <benchmark/benchmark.h>

#include "automap/automap_window.h"
#include "automap/map_canvas.h"
#include "bench/bench_support.h"
#include "tests/automap/map_test_grids.h"
#include "ui/main_frame.h"

namespace {

// The window inside a logged-in frame, showing a busy grid at cell size c.
AutomapWindow* WindowWithBusyGrid(int c) {
    if (!main_frame) {
        CreateBenchFrame();
    }
    main_frame->logged_in = 1;
    AutomapWindow* window = main_frame->automap;
    map_test_grids::make_busy_grid(window->grid, 1);
    window->SetCellSize(c);
    return window;
}

void BM_MapRedraw(benchmark::State& state) {
    const int c = static_cast<int>(state.range(0));
    AutomapWindow* window = WindowWithBusyGrid(c);
    for (auto _ : state) {
        window->Redraw();
    }
    state.counters["cell_size"] = c;
    state.counters["bitmap_px"] = window->bitmap_side;
}
BENCHMARK(BM_MapRedraw)->Arg(11)->Arg(15)->Arg(41)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of the redraw alone: 0 clears the picture, 1 to 5 draw the rooms, the terrain edges,
// the roads, the markers and the exits, 6 copies the picture into the window's bitmap.
void BM_MapLayer(benchmark::State& state) {
    const int step = static_cast<int>(state.range(0));
    const int c = static_cast<int>(state.range(1));
    AutomapWindow* window = WindowWithBusyGrid(c);
    const int side = window->bitmap_side;
    MapCanvas canvas(side, side);
    using Layer = void (*)(MapCanvas&, const MapGrid&, int);
    const Layer layers[] = {nullptr,
                            &AutomapWindow::DrawRooms,
                            &AutomapWindow::DrawTerrainEdges,
                            &AutomapWindow::DrawPaths,
                            &AutomapWindow::DrawMarkers,
                            &AutomapWindow::DrawExits};
    for (auto _ : state) {
        if (step == 0) {
            canvas.Reset(side, side);
        } else if (step == 6) {
            window->memory_dc.SelectObject(wxNullBitmap);
            canvas.CopyTo(*window->bitmap);
            window->memory_dc.SelectObject(*window->bitmap);
        } else {
            layers[step](canvas, window->grid, c);
        }
    }
    state.counters["step"] = step;
    state.counters["cell_size"] = c;
}
BENCHMARK(BM_MapLayer)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {11, 41}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
