#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the portable sources in src/, using the
# compile commands of the native build (build/native, configured here when missing; another
# native build directory can be named by MF_TIDY_BUILD). Any finding fails the run.
#
# The *_win32.cpp files are left out: clang-tidy here parses with the host's headers and has
# no <windows.h>. The headers in src/ are checked through the sources that include them.
set -euo pipefail
cd "$(dirname "$0")/.."

tidy=${MF_CLANG_TIDY:-clang-tidy-14}
build=${MF_TIDY_BUILD:-build/native}
if [ ! -f "$build/compile_commands.json" ]; then
  if [ "$build" = build/native ]; then
    cmake --preset native >/dev/null
  else
    echo "tidy: no $build/compile_commands.json" >&2
    exit 1
  fi
fi

mapfile -t sources < <(find src -name '*.cpp' ! -name '*_win32.cpp' | sort)
echo "== clang-tidy: ${#sources[@]} files in src/ (without *_win32.cpp)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 1 "$tidy" -p "$build" --quiet >"$log" 2>/dev/null || status=$?
# Findings are printed as "file:line:col: warning|error: ... [check]".
findings=$(grep -cE '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log" || true)
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  cat "$log"
  echo "tidy: $findings finding(s)" >&2
  exit 1
fi
echo "tidy: clean"
