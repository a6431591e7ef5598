#!/usr/bin/env bash
# Builds and runs every benchmark and prints its figures:
#   - natively, Google Benchmark: the gateway and each page's loader over the in-memory store;
#   - under Wine, the real registry: the gateway and each loader beside raw Win32 loops over
#     the same values and beside one WScript.Shell object per value;
#   - under Wine, start-up to the window's first paint beside two baselines: the floor (the
#     least program showing the same window and visible controls) and the least window;
#   - the exe's size, and its peak memory beside the same two baselines.
#   - under Wine, the console program: `apply` of a profile of every setting beside a raw Win32
#     loop making the same writes, and its start to exit beside the least console program.
#
#   tools/bench.sh [--quick]      # --quick: few rounds, for CI
#
# Build trees: $MF_BENCH_NATIVE_DIR (default build/native) and $MF_BENCH_WIN64_DIR (default
# build/win64). The loaders write policy values, so Wine runs in a prefix of the benchmarks'
# own: $MF_BENCH_WINEPREFIX (default build/wineprefix-bench), never the tests' prefix.
# No figure fails the run. A benchmark that cannot be built, cannot run or crashes is
# reported where it happens, the others still run, and the script then exits 1.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

quick=""
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

tools/deps.sh || exit 1

native_dir=${MF_BENCH_NATIVE_DIR:-build/native}
win_dir=${MF_BENCH_WIN64_DIR:-build/win64}
export MF_BENCH_WIN64_DIR=$win_dir
export MF_WINEPREFIX=${MF_BENCH_WINEPREFIX:-$root/build/wineprefix-bench}
source tools/wine-common.sh
jobs=$(nproc)

failures=()
# Every step's output is also kept, so that the end can list each figure that missed its goal.
figures=$(mktemp)
# Runs a step and reports a non-zero status (a crash under Wine exits non-zero too).
step() {  # NAME COMMAND...
  local name=$1 rc=0
  shift
  "$@" 2>&1 | tee -a "$figures"
  rc=${PIPESTATUS[0]}
  if [ "$rc" -ne 0 ]; then
    echo "bench: $name FAILED with status $rc"
    failures+=("$name")
  fi
  return 0
}

# The whole list is read first: grep -q stopping early would fail the pipe under pipefail.
has_target() {
  local targets
  targets=$(cmake --build "$1" --target help 2>/dev/null) || return 1
  grep -q "\.\.\. $2\$" <<<"$targets"
}

echo "== benchmarks ($([ -n "$quick" ] && echo quick || echo full)), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"

echo "-- build"
built_native="" built_win=""
if cmake -S . -B "$native_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
  has_target "$native_dir" native_bench && has_target "$native_dir" startup_observer &&
  cmake --build "$native_dir" --target native_bench startup_observer -j"$jobs" >/dev/null; then
  built_native=1
else
  echo "bench: native build FAILED (Google Benchmark or Xlib's DAMAGE missing, or a compile error)"
  failures+=("native build")
fi
if cmake -S . -B "$win_dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null &&
  cmake --build "$win_dir" --target marrowfen registry_bench least_window floor_window \
    peak_memory marrowfen-cli cli_bench least_console -j"$jobs" >/dev/null; then
  built_win=1
else
  echo "bench: win64 build FAILED"
  failures+=("win64 build")
fi

if [ -n "$built_native" ]; then
  echo
  echo "-- gateway and loaders over the in-memory store (Google Benchmark, native)"
  min_time=0.5
  [ -n "$quick" ] && min_time=0.05
  step native_bench "$native_dir/bench/native_bench" --benchmark_min_time="$min_time" \
    --benchmark_color=false
fi

if [ -n "$built_win" ]; then
  own_display=""
  cleanup() {
    mf_wine_stop
    [ -n "$own_display" ] && mf_display_stop
    return 0
  }
  trap cleanup EXIT
  if [ -z "${DISPLAY:-}" ]; then
    mf_display_start
    own_display=1
  fi
  mf_wine_prepare

  echo
  echo "-- gateway and loaders over the real registry, under Wine ($(wine --version 2>/dev/null))"
  rounds=31
  [ -n "$quick" ] && rounds=7
  step registry_bench wine "$win_dir/bench/registry_bench.exe" --runs "$rounds" </dev/null

  echo
  echo "-- the console program, under Wine"
  step cli_bench wine "$win_dir/bench/cli_bench.exe" --runs "$rounds" \
    --cli "$(winepath -w "$win_dir/src/cli/marrowfen-cli.exe" 2>/dev/null)" \
    --least "$(winepath -w "$win_dir/bench/least_console.exe" 2>/dev/null)" </dev/null

  echo
  echo "-- start-up, under Wine"
  if [ -n "$built_native" ]; then
    MF_BENCH_NATIVE_DIR=$native_dir step time_startup tools/time_startup.sh ${quick:+--quick}
  else
    echo "bench: time_startup skipped: it needs the native build's start-up observer"
    failures+=("time_startup")
  fi

  echo
  echo "-- size"
  sizes() {
    local exe stripped goal kib
    for exe in "$win_dir/src/ui/marrowfen.exe" "$win_dir/bench/floor_window.exe" \
      "$win_dir/bench/least_window.exe" "$win_dir/src/cli/marrowfen-cli.exe" \
      "$win_dir/bench/least_console.exe"; do
      stripped=$(mktemp)
      x86_64-w64-mingw32-strip -o "$stripped" "$exe"
      kib=$(($(stat -c %s "$stripped") / 1024))
      rm -f "$stripped"
      # The goals: the window program at most 1 MiB, the console program at most 1.5 MiB.
      case "$(basename "$exe")" in
        marrowfen.exe) goal=1024 ;;
        marrowfen-cli.exe) goal=1536 ;;
        *) goal="" ;;
      esac
      printf '  %-17s %6d KiB as built, %6d KiB stripped (static, imports only system DLLs)%s\n' \
        "$(basename "$exe")" $(($(stat -c %s "$exe") / 1024)) "$kib" \
        "${goal:+, goal <= $goal KiB: $([ "$kib" -le "${goal:-0}" ] && echo met || echo MISSED)}"
    done
  }
  step size sizes

  echo
  echo "-- memory once the window is up, under Wine (PROCESS_MEMORY_COUNTERS)"
  peak_of() {  # TITLE EXE: the median peak working set in KiB over a few starts
    local title=$1 exe out values=() i
    exe=$(winepath -w "$2" 2>/dev/null)
    for i in $(seq 1 "$([ -n "$quick" ] && echo 1 || echo 3)"); do
      out=$(wine "$win_dir/bench/peak_memory.exe" "$title" "$exe" </dev/null 2>&1 | tr -d '\r') ||
        { echo "$out" >&2; return 1; }
      values+=("$(sed -n 's/.*peak_working_set_kib=\([0-9]*\).*/\1/p' <<<"$out")")
    done
    printf '%s\n' "${values[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
  }
  memory() {
    local app floor least
    app=$(peak_of Marrowfen "$win_dir/src/ui/marrowfen.exe") || return 1
    floor=$(peak_of "Floor Window" "$win_dir/bench/floor_window.exe") || return 1
    least=$(peak_of "Least Window" "$win_dir/bench/least_window.exe") || return 1
    echo "  peak working set (KiB):"
    printf '    %-17s %6d\n' marrowfen.exe "$app" floor_window.exe "$floor" least_window.exe "$least"
    echo "    marrowfen.exe is $(((app - floor))) KiB above the floor, $(((app - least))) KiB above the least window"
    printf '    above the floor: %d KiB, goal <= 1024 KiB: %s\n' "$((app - floor))" \
      "$([ $((app - floor)) -le 1024 ] && echo met || echo MISSED)"
  }
  step peak_memory memory
fi

echo
# Every figure that missed its goal, in one list at the end, so that a change that slows
# something down is seen the day it lands. Missing a goal never fails the run.
missed=$(grep -E 'MISSED' "$figures" | sed 's/^ */  /' || true)
rm -f "$figures"
if [ -n "$missed" ]; then
  echo "bench: $(grep -c . <<<"$missed") figure(s) missed their goal:"
  echo "$missed"
else
  echo "bench: every figure met its goal"
fi
if [ ${#failures[@]} -gt 0 ]; then
  echo "bench: ${#failures[@]} step(s) failed: ${failures[*]}"
  exit 1
fi
echo "bench: all benchmarks ran (figures are reported, never judged as failures)"
