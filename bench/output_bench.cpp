// Timing figures of the output path: the cost of one tick's worth of game output, the rebuild of
// every row after a resize, and one full repaint with a short and a very long scrollback.
#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <string>

#include "bench/bench_support.h"
#include "output/output_view.h"
#include "ui/main_frame.h"

namespace {

// What one tick may hand the stream decoder: the receive queue's size.
constexpr int kTickBytes = 10000;
// The tick benchmark keeps the scrollback between this many rows and twice as many, so that the
// figure is a steady state with a realistic scrollback rather than one that grows with the run.
constexpr int kSteadyRows = 10000;

// One frame filled with `lines` 80-character lines, kept between benchmarks that want the same.
OutputView* FrameWithLines(int lines) {
    static int filled = -1;
    if (!main_frame || filled != lines) {
        CreateBenchFrame();
        FillWithLines(main_frame->output_view, lines);
        filled = lines;
    }
    return main_frame->output_view;
}

void SetGeometryCounters(benchmark::State& state, OutputText& text) {
    state.counters["width_px"] = text.GetSize().GetWidth();
    state.counters["height_px"] = text.GetSize().GetHeight();
    state.counters["char_px"] = text.char_widths[static_cast<unsigned char>('m')];
    state.counters["visible_rows"] = text.GetVisibleRows();
}

void BM_TickCost(benchmark::State& state) {
    static const std::string game_output = MakeGameOutput(2000000);
    CreateBenchFrame();
    MainFrame* frame = main_frame;
    OutputView* view = frame->output_view;
    std::size_t offset = 0;
    auto feed = [&] {
        if (offset + kTickBytes > game_output.size()) {
            offset = 0;
        }
        frame->ProcessServerData(game_output.data() + offset, kTickBytes);
        offset += kTickBytes;
    };
    auto refill = [&] {
        view->ClearScrollback();
        while (view->output_text.current_row < kSteadyRows) {
            feed();
        }
    };
    refill();
    long long rows_added = 0;
    for (auto _ : state) {
        int before = view->output_text.current_row;
        feed();
        rows_added += view->output_text.current_row - before;
        if (view->output_text.current_row >= 2 * kSteadyRows) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kTickBytes);
    state.counters["rows_per_tick"] =
        static_cast<double>(rows_added) / static_cast<double>(state.iterations());
    SetGeometryCounters(state, view->output_text);
}
BENCHMARK(BM_TickCost)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Relayout(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    OutputText& text = FrameWithLines(lines)->output_text;
    for (auto _ : state) {
        text.Relayout();
    }
    state.counters["lines"] = lines;
    state.counters["rows"] = text.current_row;
    SetGeometryCounters(state, text);
}
BENCHMARK(BM_Relayout)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Paint(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    OutputText& text = FrameWithLines(lines)->output_text;
    wxBitmap bitmap(text.GetSize());
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        text.PaintRows(dc);
    }
    state.counters["lines"] = lines;
    state.counters["rows_painted"] = text.rows_painted;
    SetGeometryCounters(state, text);
}
// The long scrollback first: it reuses the frame the rebuild benchmark filled.
BENCHMARK(BM_Paint)->Arg(1000000)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
