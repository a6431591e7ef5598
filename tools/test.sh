#!/usr/bin/env bash
# Builds and runs every test: native unit tests (also under ASan/UBSan), the Windows builds
# for x86-64 and i686 with the same tests under Wine, fuzz targets, clang-tidy, and the
# end-to-end tests that drive the real programs of each build on private X displays; then
# the quick benchmarks. Leaves nothing running. Ends with a table of each stage's time.
#
#   tools/test.sh                  everything (what CI runs)
#   tools/test.sh --quick [NAME...]  the quick loop: native build and unit tests, and, when
#                                  end-to-end tests are named (cli, undo, ... as in
#                                  tests/e2e/NAME_test.sh), the win64 build and those tests
#
# MF_E2E_JOBS sets how many Wine test jobs run at once (default 2; see tools/e2e.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS

quick=0
e2e_names=()
case "${1:-}" in
  --quick) quick=1; shift; e2e_names=("$@") ;;
  "") ;;
  -h | --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "usage: tools/test.sh [--quick [NAME...]]" >&2; exit 2 ;;
esac

jobs=$(nproc)
stage_names=()
stage_secs=()
stage_name=""
stage_start=$SECONDS
stage_end() {
  [ -z "$stage_name" ] && return 0
  stage_names+=("$stage_name")
  stage_secs+=($((SECONDS - stage_start)))
  stage_name=""
}
# Each stage's heading says how long the run has taken so far.
stage() {
  stage_end
  stage_name=$*
  stage_start=$SECONDS
  echo "== $* [$(((SECONDS - started) / 60))m$(((SECONDS - started) % 60))s]"
}
report() {
  stage_end
  local i load
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  echo "== stage times ($(nproc) cores, load average now $load)"
  for i in "${!stage_names[@]}"; do
    printf '  %6s  %s\n' "$((stage_secs[i] / 60))m$((stage_secs[i] % 60))s" "${stage_names[$i]}"
  done
  printf '  %6s  %s\n' "$(((SECONDS - started) / 60))m$(((SECONDS - started) % 60))s" "in all"
}
trap report EXIT

stage "packages"
tools/deps.sh

stage "native build and unit tests"
cmake --preset native >/dev/null
cmake --build --preset native -j"$jobs"
ctest --preset native -j"$jobs"

if [ "$quick" -eq 1 ]; then
  if [ ${#e2e_names[@]} -gt 0 ]; then
    stage "win64 build and end-to-end tests: ${e2e_names[*]}"
    cmake --preset win64 >/dev/null
    cmake --build --preset win64 -j"$jobs"
    tools/e2e.sh --arch win64 "${e2e_names[@]}"
  fi
  stage_end
  exit 0
fi

stage "native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j"$jobs"
ctest --preset native-asan -j"$jobs"

stage "win64 (x86-64) and win32 (i686) builds"
for arch in win64 win32; do
  cmake --preset "$arch" >/dev/null
  cmake --build --preset "$arch" -j"$jobs"
done

# The Wine tests mostly wait (on Windows processes starting, on the window's answers), so the
# fuzz targets and clang-tidy (which reads the compile commands of the native and the win64
# builds) take the processors meanwhile; their output is printed after the Wine tests'.
stage "Wine tests of both builds, with fuzz targets (a short run each) and clang-tidy beside them"
checks_log=build/checks.log
(tools/fuzz.sh --quick && tools/tidy.sh) >"$checks_log" 2>&1 &
checks=$!
wine_status=0
tools/e2e.sh --unit || wine_status=$?
checks_status=0
wait "$checks" || checks_status=$?
echo "== fuzz targets and clang-tidy"
cat "$checks_log"
if [ "$wine_status" -ne 0 ] || [ "$checks_status" -ne 0 ]; then
  echo "== FAILED: Wine tests status $wine_status, fuzz and clang-tidy status $checks_status"
  exit 1
fi

# ---- benchmarks, quick: figures are printed and never judged. A benchmark that fails or
# crashes is reported in its output and here, but does not fail the test run.
stage "benchmarks (quick)"
tools/bench.sh --quick || echo "== benchmarks FAILED (status $?): see above; not counted as a test failure"
stage_end
echo "== done: every test passed"
