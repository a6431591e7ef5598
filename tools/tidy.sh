#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over every source in src/ (or over the files
# named as arguments). Any finding fails the run. The headers in src/ are checked through the
# sources that include them.
#
# - The portable sources are parsed with the compile commands of the native build
#   (build/native, configured here when missing; another one can be named by MF_TIDY_BUILD).
# - The *_win32.cpp files are parsed as the x86-64 Windows build compiles them: the compile
#   commands of build/win64 (configured here when missing; MF_TIDY_WIN_BUILD names another),
#   clang told the target (--target=x86_64-w64-mingw32), and the headers of the mingw-w64
#   cross compiler in place of the host's. The checks that .clang-tidy lists on "#win32"
#   lines are off for these files alone.
set -euo pipefail
cd "$(dirname "$0")/.."

tidy=${MF_CLANG_TIDY:-clang-tidy-14}
build=${MF_TIDY_BUILD:-build/native}
win_build=${MF_TIDY_WIN_BUILD:-build/win64}
cross=${MF_TIDY_CROSS_CXX:-x86_64-w64-mingw32-g++-posix}

# Configures a build directory of a preset when its compile commands are missing.
ensure_commands() {  # DIR PRESET
  [ -f "$1/compile_commands.json" ] && return 0
  if [ "$1" = "build/$2" ]; then
    cmake --preset "$2" >/dev/null
  else
    echo "tidy: no $1/compile_commands.json" >&2
    exit 1
  fi
}
ensure_commands "$build" native
ensure_commands "$win_build" win64

# The cross compiler's own include directories, in its order (libstdc++ first, then the
# mingw-w64 headers). Its GCC-only directories (intrinsics, fixed headers) are left to
# clang's own.
mapfile -t cross_includes < <("$cross" -v -E -x c++ /dev/null 2>&1 </dev/null |
  sed -n '/<\.\.\.> search starts here:/,/End of search list/p' | sed '1d;$d' |
  sed 's/^ *//' | grep -v -E '/lib/gcc/[^/]+/[^/]+/include(-fixed)?$' || true)
win_args=(--extra-arg-before=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++
          --extra-arg=-nostdlibinc)
for dir in "${cross_includes[@]}"; do
  [ -d "$dir" ] && win_args+=("--extra-arg=-isystem$(cd "$dir" && pwd)")
done
win_off=$(sed -n 's/^#win32 \(-[a-z0-9.-]*\):.*/\1/p' .clang-tidy | paste -sd, -)
[ -n "$win_off" ] && win_args+=("--checks=$win_off")

# Files named on the command line are checked alone; by default, every source in src/.
if [ $# -gt 0 ]; then sources=("$@"); else mapfile -t sources < <(find src -name '*.cpp' | sort); fi
mapfile -t portable < <(printf '%s\n' "${sources[@]}" | grep -v '_win32\.cpp$' || true)
mapfile -t win32 < <(printf '%s\n' "${sources[@]}" | grep '_win32\.cpp$' || true)
echo "== clang-tidy: ${#portable[@]} portable files and ${#win32[@]} *_win32.cpp files in src/"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\n' "${portable[@]}" |
  xargs -r -P "$(nproc)" -n 1 "$tidy" -p "$build" --quiet >"$log" 2>/dev/null || status=$?
printf '%s\n' "${win32[@]}" |
  xargs -r -P "$(nproc)" -n 1 "$tidy" -p "$win_build" --quiet "${win_args[@]}" >>"$log" 2>/dev/null ||
  status=$?
# Findings are printed as "file:line:col: warning|error: ... [check]".
findings=$(grep -cE '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log" || true)
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  cat "$log"
  echo "tidy: $findings finding(s)" >&2
  exit 1
fi
echo "tidy: clean"
