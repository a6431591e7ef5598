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

# A file whose key (tools/tidy_keys.py: its compile command, the file and the project
# headers it reads, the tools' versions and this configuration) was found clean before is
# not checked again: its result cannot have changed. The keys of clean files are kept outside
# the clone ($MF_TIDY_CACHE, default ~/.cache/marrowfen-tidy), so another clone on the same
# machine reuses them. Findings are never kept: a file with findings is checked every time.
cache=${MF_TIDY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marrowfen-tidy}
mkdir -p "$cache"
versions=$("$tidy" --version | tr -s ' \n' ' '
  dpkg-query -W -f='${Package} ${Version};' libstdc++-12-dev mingw-w64-x86-64-dev \
    "$(dpkg -S "$(readlink -f "$(command -v "$cross")")" 2>/dev/null | cut -d: -f1)" \
    2>/dev/null || true)
salt_common="$versions|$(cat .clang-tidy)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
findings=0
checked=0
skipped=0
# Checks the files (one a line on standard input) that have no clean key in the cache.
check_files() {  # BUILD GROUP [EXTRA-ARGS...] < files
  local build_dir=$1 group=$2
  shift 2
  local keys="$work/$group.keys" todo="$work/$group.todo" files key file
  mapfile -t files < <(grep -v '^$' || true)
  [ ${#files[@]} -eq 0 ] && return 0
  python3 tools/tidy_keys.py "$build_dir/compile_commands.json" "$salt_common|$*" \
    "${files[@]}" >"$keys"
  : >"$todo"
  while read -r key file; do
    if [ "$key" = MISSING ] || [ ! -e "$cache/$key" ]; then
      printf '%s %s\n' "$key" "$file" >>"$todo"
    fi
  done <"$keys"
  skipped=$((skipped + ${#files[@]} - $(wc -l <"$todo")))
  checked=$((checked + $(wc -l <"$todo")))
  [ -s "$todo" ] || return 0
  # tools/tidy_one.sh takes the fixed arguments, then KEY FILE from each line.
  local fixed=("$build_dir" "$cache" "$work" "$tidy" "$@")
  while read -r key file; do printf '%s\0%s\0' "$key" "$file"; done <"$todo" |
    xargs -0 -r -P "$(nproc)" -n 2 tools/tidy_one.sh "${fixed[@]}" || status=$?
}
check_files "$build" portable < <(printf '%s\n' "${portable[@]}")
check_files "$win_build" win32 "${win_args[@]}" < <(printf '%s\n' "${win32[@]}")

# Findings are printed as "file:line:col: warning|error: ... [check]".
if compgen -G "$work/*.log" >/dev/null; then
  cat "$work"/*.log >"$work/all"
  findings=$(grep -cE '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$work/all" || true)
fi
echo "tidy: $checked checked, $skipped unchanged since a clean check"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  [ -f "$work/all" ] && cat "$work/all"
  echo "tidy: $findings finding(s)" >&2
  exit 1
fi
echo "tidy: clean"
