#!/usr/bin/env bash
# Times the start-up of marrowfen.exe beside two baselines, under Wine on a private display:
#   - the floor (bench/floor_window_win32.cpp): the least program that shows the same window
#     with the same visible controls, which any program showing this window pays;
#   - the least window (bench/least_window_win32.cpp): one empty window of the same size.
# The three are started in turn, each round in a new order, and each start is watched by
# bench/startup_observer.c, which takes from the X server's events when the program's
# window was mapped and when its first paint ended. Prints, per program, the median and
# the quartiles of both, the processor time the program and Wine's server spent up to the
# end of the first paint (which a busy machine disturbs far less than the times), and the
# ratios. Never fails on a figure.
#
#   tools/time_startup.sh [--quick] [--runs N]
#
# Uses the Windows build in $MF_BENCH_WIN64_DIR (default build/win64) and the observer of
# the native build in $MF_BENCH_NATIVE_DIR (default build/native).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-common.sh

runs=21
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) runs=5 ;;
    --runs) runs=$2; shift ;;
    *) echo "usage: $0 [--quick] [--runs N]" >&2; exit 2 ;;
  esac
  shift
done

win_dir=${MF_BENCH_WIN64_DIR:-build/win64}
observer=${MF_BENCH_NATIVE_DIR:-build/native}/bench/startup_observer
names=(marrowfen.exe floor_window.exe least_window.exe)
exes=("$win_dir/src/ui/marrowfen.exe" "$win_dir/bench/floor_window.exe" "$win_dir/bench/least_window.exe")
titles=(Marrowfen "Floor Window" "Least Window")
for f in "${exes[@]}" "$observer"; do
  [ -f "$f" ] || { echo "time_startup: $f is missing: build the win64 and native trees first" >&2; exit 1; }
done

own_display=""
keeper=""
finish() {
  if [ -n "$keeper" ]; then kill "$keeper" 2>/dev/null || true; wait "$keeper" 2>/dev/null || true; fi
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

# Wine ends its desktop process about a second after the last window closes, and the next
# start would pay for a new one. A window of our own kept open for the whole run avoids that.
wine "${exes[2]}" "Startup Keeper" </dev/null >/dev/null 2>&1 &
keeper=$!
for _ in $(seq 1 600); do
  xdotool search --onlyvisible --name '^Startup Keeper$' >/dev/null 2>&1 && break
  sleep 0.1
done

# Wine's server for this prefix, whose processor time is counted beside the program's.
server=""
for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
  if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
    server=$pid
  fi
done

# One start of program I: prints "MAPPED PAINTED CPU SERVER_CPU", or fails.
one_start() {  # I
  local out
  out=$("$observer" ${server:+--server "$server"} "${titles[$1]}" -- wine "${exes[$1]}") || {
    echo "time_startup: ${names[$1]} was not seen starting" >&2
    return 1
  }
  awk '{ for (f = 1; f <= NF; f++) { split($f, kv, "="); v[kv[1]] = kv[2] }
         print v["mapped"], v["painted"], v["cpu"], (v["server_cpu"] == "" ? 0 : v["server_cpu"]) }' <<<"$out"
}

# One start of each first, not counted: it brings the files and DLLs into the page cache.
for i in 0 1 2; do one_start "$i" >/dev/null; done

load_before=$(cut -d' ' -f1 /proc/loadavg)
samples=$(mktemp)
trap 'rm -f "$samples"; finish' EXIT
for round in $(seq 1 "$runs"); do
  # Each round starts with another program, so that none always follows the same one.
  for k in 0 1 2; do
    i=$(((round + k) % 3))
    echo "$round $i $(one_start "$i")" >>"$samples"
  done
done

# Median and quartiles (linear between ranks) of column COL for program I.
stats() {  # I COL
  awk -v p="$1" -v c="$2" '$2 == p { print $c }' "$samples" | sort -g | awk '
    { v[NR] = $1 }
    function q(f,   r, lo) { r = 1 + (NR - 1) * f; lo = int(r); return v[lo] + (r - lo) * (v[lo + 1] - v[lo]) }
    END { v[NR + 1] = v[NR]; printf "%7.1f [%6.1f to %6.1f]", q(0.5), q(0.25), q(0.75) }'
}
median_of() {  # I COL
  awk -v p="$1" -v c="$2" '$2 == p { print $c }' "$samples" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# The median over rounds of marrowfen's figure divided by program I's in the same round.
paired_ratio() {  # I COL
  awk -v p="$1" -v c="$2" '$2 == 0 { a[$1] = $c } $2 == p { b[$1] = $c }
    END { for (r in a) if (b[r] > 0) print a[r] / b[r] }' "$samples" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

least_of() {  # I COL
  awk -v p="$1" -v c="$2" '$2 == p { print $c }' "$samples" | sort -g | head -1
}

echo "start-up under Wine, $runs starts each in turns (load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after);"
echo "ms from \`wine\` starting, median [first to third quartile] and the fastest; cpu: ms of"
echo "processor time up to the end of the first paint, median and least:"
printf '  %-17s %-27s %-27s %-7s %-14s %s\n' "" "window mapped" "first paint ended" "fastest" \
  "cpu, least" "server cpu"
for i in 0 1 2; do
  printf '  %-17s %-27s %-27s %6.1f %7.1f %6.1f %7.1f\n' "${names[$i]}" "$(stats "$i" 3)" \
    "$(stats "$i" 4)" "$(least_of "$i" 4)" "$(median_of "$i" 5)" "$(least_of "$i" 5)" \
    "$(median_of "$i" 6)"
done
echo "marrowfen.exe against each baseline, first paint: the ratio of the medians, the median"
echo "of each round's own ratio and the ratio of the fastest (which a machine busy with other"
echo "work disturbs less); processor time: the ratio of the medians and of the least:"
for i in 1 2; do
  awk -v who="${names[$i]}" -v a="$(median_of 0 4)" -v b="$(median_of "$i" 4)" \
    -v paired="$(paired_ratio "$i" 4)" -v fa="$(least_of 0 4)" -v fb="$(least_of "$i" 4)" \
    -v ca="$(median_of 0 5)" -v cb="$(median_of "$i" 5)" -v la="$(least_of 0 5)" \
    -v lb="$(least_of "$i" 5)" -v floor="$([ "$i" = 1 ] && echo 1)" 'BEGIN {
    r = a / b
    goal = floor ? sprintf(" (goal 1.1 or less: %s)", (r <= 1.1) ? "met" : "MISSED") : ""
    printf "  / %-17s first paint %.2f%s, rounds %.2f, fastest %.2f; cpu %.2f, least %.2f\n",
      who, r, goal, paired, fa / fb, ca / cb, la / lb
  }'
done
