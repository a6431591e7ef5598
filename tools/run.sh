#!/usr/bin/env bash
# Builds marrowfen.exe and starts it under Wine.
#   tools/run.sh                      start it on this display, in $WINEPREFIX or ~/.wine
#   tools/run.sh --headless FILE.png  run it on a private virtual display, save a screenshot
#                                     of each page (FILE.png, FILE-misc.png, ...) and stop;
#                                     in a Wine prefix of its own (build/wineprefix-headless,
#                                     or $MF_WINEPREFIX), which the tests never write to, so
#                                     the pictures show the window of a clean machine
set -euo pipefail
cd "$(dirname "$0")/.."

headless=""
if [ "${1:-}" = "--headless" ]; then
  headless="${2:?usage: tools/run.sh --headless FILE.png}"
fi

tools/deps.sh --run-only
cmake --preset win64 >/dev/null
cmake --build --preset win64 -j"$(nproc)" --target marrowfen
exe="$PWD/build/win64/src/ui/marrowfen.exe"

if [ -z "$headless" ]; then
  if [ -z "${DISPLAY:-}" ]; then
    echo "There is no display (DISPLAY is not set): Marrowfen is a window program." >&2
    echo "Run it headless instead: tools/run.sh --headless marrowfen.png" >&2
    exit 1
  fi
  # The user's own prefix: $WINEPREFIX when set, otherwise Wine's default ~/.wine.
  export WINEDEBUG="${WINEDEBUG:--all}"
  exec wine "$exe"
fi

export MF_WINEPREFIX="${MF_WINEPREFIX:-$PWD/build/wineprefix-headless}"
source tools/wine-common.sh
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
  mf_wine_stop
  mf_display_stop
}
trap cleanup EXIT
mf_display_start
mf_wine_prepare
wine "$exe" </dev/null >/dev/null 2>&1 &
app=$!
win=$(timeout 30 xdotool search --sync --name '^Marrowfen$' | head -1)
sleep 1
out="${headless%.png}"
mkdir -p "$(dirname "$out")"
shoot() { import -window "$win" "$1"; echo "saved $1"; }
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.7; }
shoot "$out.png"
# Pixel places at 96 DPI: twips / 15 from the client area's corner.
click 227 94 && shoot "$out-misc.png"    # the Misc picture on the Computer tool strip
click 56 130 && shoot "$out-access.png"  # Current User
click 56 210 && shoot "$out-ie.png"      # IE
click 243 94 && shoot "$out-iecp.png"    # the Control Panel picture on the IE tool strip
