#!/usr/bin/env bash
# Builds and runs every test: native unit tests (also under ASan/UBSan), the Windows build of
# the same tests under Wine, the 32-bit build (compiled only), and the end-to-end tests that
# drive the real marrowfen.exe on a private X display. Leaves nothing running.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh

jobs=$(nproc)
source tools/wine-common.sh

cleanup() {
  mf_wine_stop
  mf_display_stop
}
trap cleanup EXIT

echo "== native build and unit tests"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

echo "== native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j"$jobs"
ctest --preset native-asan -j"$jobs"

echo "== fuzz targets (a short run each) and clang-tidy over src/"
tools/fuzz.sh --quick
tools/tidy.sh

echo "== win32 (i686) build, compiled only"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j"$jobs"

echo "== win64 build and its unit tests under Wine"
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$jobs"
mf_display_start
mf_wine_prepare
ctest --preset win64

if [ -d tests/e2e ] && ls tests/e2e/*.sh >/dev/null 2>&1; then
  echo "== end-to-end tests: the real marrowfen.exe under Wine"
  passed=0 failed=0
  for t in tests/e2e/*_test.sh; do
    if bash "$t"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $t"; fi
  done
  echo "e2e: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
fi

# ---- benchmarks, quick: figures are printed and never judged. A benchmark that fails or
# crashes is reported in its output and here, but does not fail the test run.
echo "== benchmarks (quick)"
tools/bench.sh --quick || echo "== benchmarks FAILED (status $?): see above; not counted as a test failure"
