#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and UndefinedBehaviorSanitizer (gcc)
# and runs the whole suite once under a virtual display.
#
#   tests/run_sanitized_suite.sh BUILD_DIR
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: run_sanitized_suite.sh BUILD_DIR}"
jobs=$(nproc)

# No -Werror here: the instrumentation makes gcc report maybe-uninitialized inside the standard
# library's <regex>, which the normal build (with -Werror) does not see.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARROW_SANITIZE=ON \
  -DQUARROW_BUILD_TESTS=ON -DQUARROW_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

# The desktop libraries keep caches until exit that the toolkit never frees: only those frames
# are suppressed. The accessibility bridge is not loaded at all.
export NO_AT_BRIDGE=1
# A test that runs away allocating is stopped once its resident memory passes 3 GiB (the largest
# test process stays below 600 MiB), long before it could take the machine's memory or reach
# ctest's timeout. An address-space limit cannot serve here: the sanitizer reserves terabytes.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1"
ASAN_OPTIONS+=":hard_rss_limit_mb=3072"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cd "$build"
xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure --no-tests=error -j "$jobs" --timeout 300
