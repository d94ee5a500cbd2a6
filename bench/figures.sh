#!/usr/bin/env bash
# Runs the output and automap benchmarks under a virtual display and prints each figure beside its goal.
# Usage: bash bench/figures.sh BUILD_DIR   (a build configured with QUARROW_BUILD_BENCH=ON;
# Release gives the figures that count). Timings are the median of three repetitions.
set -euo pipefail

build=${1:?usage: figures.sh BUILD_DIR}
programs="$build/bench"
for program in output_bench memory_bench automap_bench; do
  if [ ! -x "$programs/$program" ]; then
    echo "figures.sh: $programs/$program is missing; build the benchmarks first" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
display=(xvfb-run -a -s "-screen 0 1600x1200x24")

"${display[@]}" "$programs/output_bench" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_out="$work/output.json" >/dev/null
"${display[@]}" "$programs/automap_bench" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json \
  --benchmark_out="$work/automap.json" >/dev/null
# Each memory figure in a process of its own: memory one run frees would be reused by the next.
for which in BM_MemoryPerLine BM_MemoryPerColouredLine; do
  "${display[@]}" "$programs/memory_bench" --benchmark_filter="^$which/" --benchmark_format=json \
    --benchmark_out="$work/$which.json" >/dev/null
done

cpu=$(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')
echo "machine: $(nproc) cores, $cpu, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# Google Benchmark writes one "key": value pair per line; collect them per benchmark name and
# print the figures.
cat "$work"/*.json | awk '
  function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
  function ms(name) { return v[name, "real_time"] * unit_ms[v[name, "time_unit"]] }
  function verdict(ok) { return ok ? "met" : "NOT met" }
  BEGIN { unit_ms["ns"] = 1e-6; unit_ms["us"] = 1e-3; unit_ms["ms"] = 1; unit_ms["s"] = 1000 }
  /"name":/ { name = value($0); sub(/_median$/, "", name); next }
  /"aggregate_name":/ { aggregate = value($0); next }
  /^ *"[a-z_]+": / {
    key = $0; sub(/^ *"/, "", key); sub(/".*/, "", key)
    if (aggregate == "" || aggregate == "median") v[name, key] = value($0)
    next
  }
  /^ *}/ { aggregate = "" }
  END {
    t = "BM_TickCost/real_time"
    tick = ms(t)
    printf "tick cost: %.3f ms per 10000 bytes of coloured game output, %.0f rows (%.1f%% of the 20 ms tick; steady state with 10k-20k rows of scrollback, %d px wide) - goal under 5%% (1 ms): %s\n",
      tick, v[t, "rows_per_tick"], tick / 20 * 100, v[t, "width_px"], verdict(tick < 1)

    split("10000 100000 1000000", sizes, " "); split("10k 100k 1M", labels, " ")
    min_ns = 1e30; max_ns = 0; growth = ""
    for (i = 1; i <= 3; i++) {
      r = "BM_Relayout/" sizes[i] "/real_time"
      rebuild[i] = ms(r)
      ns = rebuild[i] * 1e6 / sizes[i]
      if (ns < min_ns) min_ns = ns
      if (ns > max_ns) max_ns = ns
      growth = growth sprintf("%s%s lines %.1f ms (%.0f ns/line)", i > 1 ? ", " : "", labels[i], rebuild[i], ns)
    }
    printf "rebuild on resize, 100k lines of 80 characters: %.1f ms - goal under 100 ms: %s\n",
      rebuild[2], verdict(rebuild[2] < 100)
    printf "rebuild growth: %s - goal linear (ns per line within 1.5 times of each other): %s\n",
      growth, verdict(max_ns <= 1.5 * min_ns)

    short = ms("BM_Paint/100/real_time"); long = ms("BM_Paint/1000000/real_time")
    printf "paint: %.2f ms with 100 lines, %.2f ms with 1M lines of scrollback (%+.1f%%, %d rows drawn) - goal the same within 10%%: %s\n",
      short, long, (long - short) / short * 100, v["BM_Paint/100/real_time", "rows_painted"],
      verdict(long <= short * 1.1 && long >= short * 0.9)

    printf "tick plus the one repaint it asks for: %.2f ms (%.1f%% of the tick) - for information, no goal\n",
      tick + short, (tick + short) / 20 * 100

    m = "BM_MemoryPerLine/iterations:1"
    printf "memory: %.0f resident bytes per stored 80-character line at 100k lines (%.2f times the raw bytes) - goal at most 5 times: %s\n",
      v[m, "bytes_per_line"], v[m, "times_raw"], verdict(v[m, "times_raw"] <= 5)
    c = "BM_MemoryPerColouredLine/iterations:1"
    printf "memory, lines with a colour change every 3-4 words: %.0f bytes per line (%.2f times the raw bytes) - for information, no goal\n",
      v[c, "bytes_per_line"], v[c, "times_raw"]

    small = ms("BM_MapRedraw/11/real_time"); large = ms("BM_MapRedraw/41/real_time")
    printf "map redraw, busy grid (every room, roads, stars, closed and coloured links), cell size 11: %.2f ms - goal at most 3 ms: %s\n",
      small, verdict(small <= 3)
    printf "map redraw, busy grid, cell size 41 (%d by %d bitmap): %.2f ms - goal at most 20 ms: %s\n",
      v["BM_MapRedraw/41/real_time", "bitmap_px"], v["BM_MapRedraw/41/real_time", "bitmap_px"], large,
      verdict(large <= 20)
    printf "map redraw, busy grid, cell size 15 (Big Map): %.2f ms - for information, no goal\n",
      ms("BM_MapRedraw/15/real_time")
    split("clear rooms edges roads markers exits bitmap", steps, " ")
    split("41 11", sizes, " ")
    for (s = 1; s <= 2; s++) {
      line = ""
      for (i = 1; i <= 7; i++) {
        line = line sprintf("%s%s %.3f", i > 1 ? ", " : "", steps[i], ms("BM_MapLayer/" (i - 1) "/" sizes[s] "/real_time"))
      }
      printf "map redraw by step at cell size %s, ms: %s - for information, no goal\n", sizes[s], line
    }
  }'
