// Memory figure of the scrollback: resident bytes per stored 80-character line, appended through
// the view's one entry for shown text (which keeps the display copy and the styled-run log).
// Run each benchmark in a process of its own: memory freed by one would be reused by the next.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "output/output_view.h"
#include "ui/main_frame.h"

namespace {

constexpr int kLines = 100000;
constexpr int kLineWidth = 80;

void ReportMemory(benchmark::State& state, std::size_t before, std::size_t after) {
    double per_line = (static_cast<double>(after) - static_cast<double>(before)) / kLines;
    state.counters["lines"] = kLines;
    state.counters["bytes_per_line"] = per_line;
    state.counters["times_raw"] = per_line / kLineWidth;
}

// Plain lines, one AddText each: the text kept twice for display and once for the log.
void BM_MemoryPerLine(benchmark::State& state) {
    std::vector<std::string> lines;
    for (unsigned i = 0; i < 100; ++i) {
        lines.push_back(MakePlainLine(kLineWidth, i + 1));
    }
    for (auto _ : state) {
        CreateBenchFrame();
        OutputView* view = main_frame->output_view;
        std::size_t before = ResidentBytes();
        for (int i = 0; i < kLines; ++i) {
            view->AddText(lines[static_cast<std::size_t>(i) % lines.size()].c_str());
        }
        std::size_t after = ResidentBytes();
        ReportMemory(state, before, after);
    }
}
BENCHMARK(BM_MemoryPerLine)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same lines with a colour change every few words, through the colour decoder: each change
// starts a new stored segment, row piece and log run.
void BM_MemoryPerColouredLine(benchmark::State& state) {
    for (auto _ : state) {
        CreateBenchFrame();
        OutputView* view = main_frame->output_view;
        std::size_t before = ResidentBytes();
        FillWithLines(view, kLines, kLineWidth);
        std::size_t after = ResidentBytes();
        ReportMemory(state, before, after);
    }
}
BENCHMARK(BM_MemoryPerColouredLine)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
