#!/usr/bin/env bash
# Times marrowfen.exe from process start to its visible, filled window, alternating with the
# least Win32 program that shows a window of the same size (bench/least_window_win32.cpp),
# both under Wine on a private display, and prints the two medians and their ratio.
#
#   tools/time_startup.sh [--quick] [--runs N]
#
# Both programs are started the same way and seen the same way: `wine` is started, and the
# clock stops when X reports a mapped top-level window with the program's title. Marrowfen
# fills its first page before it shows the window, so a mapped window is a filled one.
# Uses the Windows build in $MF_BENCH_WIN64_DIR (default build/win64). Never fails on a figure.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-common.sh

runs=11
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) runs=3 ;;
    --runs) runs=$2; shift ;;
    *) echo "usage: $0 [--quick] [--runs N]" >&2; exit 2 ;;
  esac
  shift
done

win_dir=${MF_BENCH_WIN64_DIR:-build/win64}
app="$win_dir/src/ui/marrowfen.exe"
least="$win_dir/bench/least_window.exe"
for exe in "$app" "$least"; do
  [ -f "$exe" ] || { echo "time_startup: $exe is missing: build the win64 tree first" >&2; exit 1; }
done

own_display=""
child=""
keeper=""
finish() {
  local p
  for p in "$child" "$keeper"; do
    if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; fi
  done
  if [ -n "$own_display" ]; then
    mf_wine_stop
    mf_display_stop
  fi
}
trap finish EXIT
if [ -z "${DISPLAY:-}" ]; then
  mf_display_start
  own_display=1
fi
mf_wine_prepare

visible() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# Wine ends its desktop process about a second after the last window closes, and the next
# start would pay for a new one. A window of our own kept open for the whole run avoids that.
wine "$least" "Startup Keeper" </dev/null >/dev/null 2>&1 &
keeper=$!
for _ in $(seq 1 600); do visible "Startup Keeper" && break; sleep 0.1; done

# Prints the milliseconds from start to a visible window (to 0.1 ms), or fails.
one_start() {  # EXE TITLE
  local exe=$1 title=$2 t0 t1
  if visible "$title"; then echo "time_startup: a window \"$title\" is already open" >&2; return 1; fi
  t0=$(date +%s%N)
  wine "$exe" </dev/null >/dev/null 2>&1 &
  child=$!
  until visible "$title"; do
    if ! kill -0 "$child" 2>/dev/null; then
      wait "$child" && rc=0 || rc=$?
      child=""
      echo "time_startup: $exe ended (status $rc) before showing its window" >&2
      return 1
    fi
    if [ $(( $(date +%s%N) - t0 )) -gt 60000000000 ]; then
      echo "time_startup: no window from $exe within 60 s" >&2
      kill "$child" 2>/dev/null || true
      return 1
    fi
  done
  t1=$(date +%s%N)
  kill "$child" 2>/dev/null || true
  wait "$child" 2>/dev/null || true
  child=""
  # The next start must not find this window still mapped.
  for _ in $(seq 1 100); do visible "$title" || break; sleep 0.05; done
  awk -v d=$((t1 - t0)) 'BEGIN { printf "%.1f\n", d / 1e6 }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One start of each first, not counted: it brings the files and DLLs into the page cache.
one_start "$app" Marrowfen >/dev/null
one_start "$least" "Least Window" >/dev/null

app_ms=() least_ms=()
for i in $(seq 1 "$runs"); do
  # Alternate which goes first, so that neither always follows the other.
  if [ $((i % 2)) -eq 1 ]; then
    app_ms+=("$(one_start "$app" Marrowfen)")
    least_ms+=("$(one_start "$least" "Least Window")")
  else
    least_ms+=("$(one_start "$least" "Least Window")")
    app_ms+=("$(one_start "$app" Marrowfen)")
  fi
done

app_med=$(printf '%s\n' "${app_ms[@]}" | median)
least_med=$(printf '%s\n' "${least_ms[@]}" | median)
echo "start-up to a visible window, median of $runs starts each (ms):"
echo "  marrowfen.exe     $app_med    (${app_ms[*]})"
echo "  least_window.exe  $least_med    (${least_ms[*]})"
awk -v a="$app_med" -v l="$least_med" 'BEGIN {
  r = a / l
  printf "  ratio             %.2f    goal 1.2 or less: %s\n", r, (r <= 1.2) ? "met" : "MISSED"
}'
# On a busy machine the medians wander; the fastest starts show what each program needs.
app_min=$(printf '%s\n' "${app_ms[@]}" | sort -g | head -1)
least_min=$(printf '%s\n' "${least_ms[@]}" | sort -g | head -1)
awk -v a="$app_min" -v l="$least_min" 'BEGIN {
  printf "  fastest starts    %.1f and %.1f ms, ratio %.2f\n", a, l, a / l
}'
