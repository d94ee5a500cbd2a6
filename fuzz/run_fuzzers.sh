#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on a scratch copy of its seed corpus and fails on any
# finding (crash, sanitizer report, leak, timeout, memory limit).
#
#   fuzz/run_fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]
#
# BUILD_DIR is a build folder configured with clang and QUARROW_FUZZ=ON, with the target
# quarrow_fuzzers built. The targets start the toolkit, so they run under a virtual display.
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
build="${1:?usage: run_fuzzers.sh BUILD_DIR [SECONDS_PER_TARGET]}"
seconds="${2:-12}"
targets=(stream_decoder ansi_decoder map_body server_tags settings_loader)

work="$(mktemp -d /tmp/quarrow-fuzz-run-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# The desktop libraries keep caches until exit that the toolkit never frees: only those frames
# are suppressed. The accessibility bridge is not loaded at all.
export NO_AT_BRIDGE=1
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for name in "${targets[@]}"; do
  binary="$build/fuzz/${name}_fuzzer"
  if [ ! -x "$binary" ]; then
    echo "missing $binary (build the target quarrow_fuzzers)" >&2
    failed+=("$name")
    continue
  fi
  corpus="$work/$name/corpus"
  artifacts="$work/$name/artifacts/"
  mkdir -p "$corpus" "$artifacts"
  cp "$here/corpus/$name/"* "$corpus/"
  log="$work/$name/log"
  start=$(date +%s)
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
      -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" >"$log" 2>&1
  status=$?
  elapsed=$(( $(date +%s) - start ))
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  found=$(ls -A "$artifacts")
  if [ $status -ne 0 ] || [ -n "$found" ]; then
    echo "FAIL $name (exit $status, ${elapsed}s)"
    grep -E -A40 'ERROR: |runtime error|toolkit assertion|break a rule|ALARM|out-of-memory' "$log" \
      | head -80
    for file in $found; do
      echo "--- $file (base64):"
      base64 -w 100 "$artifacts/$file" | head -20
    done
    failed+=("$name")
  else
    echo "ok   $name: ${runs:-?} runs in ${elapsed}s"
  fi
done

passed=$(( ${#targets[@]} - ${#failed[@]} ))
echo "fuzz: ${passed} passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
