#!/usr/bin/env bash
# Runs the end-to-end tests (tests/e2e/*_test.sh) of the Windows builds, several at a time,
# and, with --unit, the builds' unit tests under Wine among them.
#
#   tools/e2e.sh [--jobs N] [--arch win64|win32|both] [--unit] [NAME...]
#
# NAME is a script's name without "_test.sh" (cli, undo, layout, ...); without one, every
# script runs. --arch picks the builds (default both; they must be built). --jobs sets how
# many run at once (default $MF_E2E_JOBS, else 2).
#
# Each of the N slots has an Xvfb display and a Wine prefix of its own
# (build/wineprefix-slotK, with its -dpiNNN prefixes for the other DPIs), made once and kept
# for later runs; a slot runs one script at a time, so no two scripts ever share a display, a
# wineserver or a registry. A script's output is printed whole when it ends, with its time.
# The longest scripts of the last run start first (build/e2e-times.tsv).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

jobs=${MF_E2E_JOBS:-2}
archs=(win64 win32)
unit=0
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=${2:?--jobs needs a number}; shift 2 ;;
    --arch)
      case "${2:-}" in
        both) archs=(win64 win32) ;;
        win64 | win32) archs=("$2") ;;
        *) echo "--arch takes win64, win32 or both" >&2; exit 2 ;;
      esac
      shift 2 ;;
    --unit) unit=1; shift ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option: $1 (see --help)" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "--jobs takes a whole number from 1" >&2; exit 2; }

scripts=()
if [ ${#names[@]} -eq 0 ]; then
  for t in tests/e2e/*_test.sh; do scripts+=("$(basename "$t" _test.sh)"); done
else
  for n in "${names[@]}"; do
    [ -f "tests/e2e/${n}_test.sh" ] || { echo "no such end-to-end test: tests/e2e/${n}_test.sh" >&2; exit 2; }
    scripts+=("$n")
  done
fi

state=build/e2e-run
rm -rf "$state"
mkdir -p "$state/logs"
times=build/e2e-times.tsv
touch "$times"

# The queue: one job a line, "ARCH NAME" for a script, "ARCH :unit" for the unit tests; the
# longest by the last run first, those never timed before them all.
{
  for arch in "${archs[@]}"; do
    [ "$unit" -eq 1 ] && echo "$arch :unit"
    for s in "${scripts[@]}"; do echo "$arch $s"; done
  done
} | while read -r arch name; do
  last=$(awk -v k="$arch $name" -F'\t' '$1 == k { t = $2 } END { print t + 0 }' "$times")
  [ "$last" -eq 0 ] && last=100000
  printf '%s\t%s %s\n' "$last" "$arch" "$name"
done | sort -t$'\t' -k1,1nr | cut -f2 >"$state/queue"
total=$(wc -l <"$state/queue")

# Takes the next job off the queue, or fails when it is empty.
next_job() {
  local job
  {
    flock 8
    job=$(head -1 "$state/queue")
    # A queue that cannot be shortened (a full disk) would hand out the same job forever:
    # the slot stops instead, and the jobs never run are counted as not run.
    [ -z "$job" ] || sed -i '1d' "$state/queue" || job=
  } 8>"$state/queue.lock"
  [ -n "$job" ] && echo "$job"
}

run_job() {  # ARCH NAME LOG
  if [ "$2" = :unit ]; then
    ctest --preset "$1" >"$3" 2>&1
  else
    MF_E2E_ARCH=$1 bash "tests/e2e/$2_test.sh" >"$3" 2>&1
  fi
}

slot() {  # K
  export MF_WINEPREFIX="$root/build/wineprefix-slot$1"
  source tools/wine-common.sh
  trap 'mf_wine_stop; mf_display_stop' EXIT
  mf_display_start
  mf_wine_prepare
  local job arch name log start status
  while job=$(next_job); do
    read -r arch name <<<"$job"
    log="$state/logs/$arch-${name#:}.log"
    start=$SECONDS
    status=0
    run_job "$arch" "$name" "$log" || status=$?
    # A script that stopped the slot's wineserver (another DPI, another screen) leaves it
    # for the next one to start again.
    mf_wine_prepare
    # A passing job shows its last lines (the unit tests' summary, a script's count of
    # checks), a failing one all of its output.
    {
      flock 8
      printf '%s\t%s\t%s\n' "$arch $name" "$((SECONDS - start))" "$status" >>"$state/results"
      if [ "$status" -eq 0 ]; then
        echo "-- $arch ${name#:} ($((SECONDS - start)) s, slot $1)"
        grep -v '^\s*$' "$log" | tail -n 3
      else
        echo "-- $arch ${name#:} ($((SECONDS - start)) s, slot $1): FAILED"
        cat "$log"
      fi
    } 8>"$state/print.lock"
  done
}

echo "== $total jobs, $jobs at a time"
pids=()
for k in $(seq 1 "$jobs"); do
  slot "$k" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p" || true; done

touch "$state/results"
# Keep the times for the next run's order: this run's, and the last known of the others.
awk -F'\t' 'NR == FNR { seen[$1] = 1; print $1 "\t" $2; next } !($1 in seen)' \
  "$state/results" "$times" >"$times.new" && mv "$times.new" "$times"

done_count=$(wc -l <"$state/results")
failed=$(awk -F'\t' '$3 != 0 { print "  " $1 }' "$state/results")
echo "== end-to-end: $done_count of $total jobs ran, $(printf '%s' "$failed" | grep -c . || true) failed"
[ -n "$failed" ] && { echo "FAILED:"; echo "$failed"; }
[ "$done_count" -eq "$total" ] && [ -z "$failed" ]
