#!/usr/bin/env bash
# Builds and runs every test: native unit tests (also under ASan/UBSan), the Windows builds
# for x86-64 and i686 with the same tests under Wine, and the end-to-end tests that drive the
# real marrowfen.exe of each build on a private X display. Leaves nothing running.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
tools/deps.sh

jobs=$(nproc)
source tools/wine-common.sh
# Each stage's heading says how long the run has taken so far.
stage() { echo "== $* [$(((SECONDS - started) / 60))m$(((SECONDS - started) % 60))s]"; }

cleanup() {
  mf_wine_stop
  mf_display_stop
}
trap cleanup EXIT

stage "native build and unit tests"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

stage "native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j"$jobs"
ctest --preset native-asan -j"$jobs"

stage "win64 (x86-64) and win32 (i686) builds"
for arch in win64 win32; do
  cmake --preset "$arch" >/dev/null
  cmake --build --preset "$arch" -j"$jobs"
done

# clang-tidy reads the compile commands of the native and the win64 builds.
stage "fuzz targets (a short run each) and clang-tidy over src/"
tools/fuzz.sh --quick
tools/tidy.sh

mf_display_start
mf_wine_prepare
for arch in win64 win32; do
  stage "$arch unit tests under Wine"
  ctest --preset "$arch"
done

if [ -d tests/e2e ] && ls tests/e2e/*.sh >/dev/null 2>&1; then
  passed=0 failed=0
  for arch in win64 win32; do
    stage "end-to-end tests: the real $arch marrowfen.exe under Wine"
    for t in tests/e2e/*_test.sh; do
      if MF_E2E_ARCH=$arch bash "$t"; then
        passed=$((passed + 1))
      else
        failed=$((failed + 1))
        echo "FAILED: $t ($arch)"
      fi
    done
  done
  echo "e2e: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
fi

# ---- benchmarks, quick: figures are printed and never judged. A benchmark that fails or
# crashes is reported in its output and here, but does not fail the test run.
stage "benchmarks (quick)"
tools/bench.sh --quick || echo "== benchmarks FAILED (status $?): see above; not counted as a test failure"
stage "done: every test passed"
