# Shared steps of the end-to-end tests: the real marrowfen.exe under Wine on a private X
# display, clicked with xdotool, read back with Wine's own reg and a probe process.
# Each test sources this file, calls e2e_init, and ends with e2e_done.
set -euo pipefail
# A command that stops the script under `set -e` says which, so that a run that ends early
# without a failed check leaves its reason in the log.
trap 'echo "  ERROR ${E2E_NAME:-$0}: line $LINENO: \"$BASH_COMMAND\" ended with status $?" >&2' ERR
MF_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$MF_ROOT/tools/wine-common.sh"
# The build under test: MF_E2E_ARCH=win64 (x86-64, the default) or win32 (i686). Both write
# the registry's 64-bit view, so every check reads that view whichever build runs.
MF_E2E_ARCH=${MF_E2E_ARCH:-win64}
case "$MF_E2E_ARCH" in
  win64) MANIFEST_ARCH=amd64 ;;
  win32) MANIFEST_ARCH=X86 ;;
  *) echo "MF_E2E_ARCH must be win64 or win32, not $MF_E2E_ARCH" >&2; exit 2 ;;
esac
BUILD="$MF_ROOT/build/$MF_E2E_ARCH"
EXE="$BUILD/src/ui/marrowfen.exe"
PROBE="$BUILD/tests/e2e/probe/probe.exe"
FAKE_BROWSER="$BUILD/tests/browser/fake_browser/fake_browser.exe"
E2E_NAME="$(basename "$0" .sh) ($MF_E2E_ARCH)"
CURSOR_SHAPE="$MF_ROOT/build/native/tests/e2e/cursor/cursor_shape"  # a native build's tool
E2E_FAILS=0
E2E_CHECKS=0
APP_PID=""
E2E_OWN_DISPLAY=""
E2E_CLEANUPS=()

e2e_cleanup() {
  local c
  for c in "${E2E_CLEANUPS[@]}"; do eval "$c" || true; done
  app_stop
  # A prefix of another DPI has a server of its own.
  if [ -n "${E2E_MAIN_PREFIX:-}" ] && [ "$WINEPREFIX" != "$E2E_MAIN_PREFIX" ]; then
    mf_wine_stop
    export WINEPREFIX="$E2E_MAIN_PREFIX"
  fi
  if [ -n "$E2E_OWN_DISPLAY" ]; then
    mf_wine_stop
    mf_display_stop
  fi
}

e2e_init() {
  [ -x "$EXE" ] || { echo "$E2E_NAME: build $MF_E2E_ARCH first ($EXE missing)"; exit 1; }
  if [ -z "${DISPLAY:-}" ]; then
    mf_display_start
    E2E_OWN_DISPLAY=1
  fi
  mf_wine_prepare
  E2E_MAIN_PREFIX=$WINEPREFIX
  trap e2e_cleanup EXIT
}

# Runs a command at the end of the test, even when it fails (DACLs restored, files removed).
on_exit() { E2E_CLEANUPS+=("$1"); }

check() {  # check ACTUAL EXPECTED WHAT
  E2E_CHECKS=$((E2E_CHECKS + 1))
  if [ "$1" != "$2" ]; then
    echo "  FAIL $E2E_NAME: $3: got [$1], expected [$2]"
    E2E_FAILS=$((E2E_FAILS + 1))
  fi
}

e2e_done() {
  if [ "$E2E_FAILS" -eq 0 ]; then
    echo "  ok $E2E_NAME ($E2E_CHECKS checks)"
    exit 0
  fi
  echo "  $E2E_NAME: $E2E_FAILS of $E2E_CHECKS checks failed"
  exit 1
}

# --- registry, through Wine's reg, always in the 64-bit view: with wine32 installed,
# `wine reg` is the 32-bit reg.exe and would otherwise see HKLM\Software's 32-bit view.
wreg() { wine reg "$@" /reg:64; }
reg_add() {  # KEY NAME TYPE DATA
  wreg add "$1" /v "$2" /t "$3" /d "$4" /f </dev/null >/dev/null 2>&1
}
reg_delete_key() { wreg delete "$1" /f </dev/null >/dev/null 2>&1 || true; }
reg_delete_value() { wreg delete "$1" /v "$2" /f </dev/null >/dev/null 2>&1 || true; }
# Prints "TYPE DATA" of a value ("REG_DWORD 0x1", "REG_SZ yes"), or "absent".
reg_get() {  # KEY NAME
  local out
  out=$(wreg query "$1" /v "$2" </dev/null 2>/dev/null | tr -d '\r' | awk -F'    ' -v n="$2" \
    '$2 == n && $3 ~ /^REG_/ { print $3 " " $4; found = 1 } END { if (!found) print "absent" }')
  echo "${out% }"
}

# Puts a key's default value back, as it is now, when the test ends.
E2E_KEPT_KEYS=()
E2E_KEPT_VALUES=()
keep_default() {  # KEY
  E2E_KEPT_KEYS+=("$1")
  E2E_KEPT_VALUES+=("$(wreg query "$1" /ve </dev/null 2>/dev/null | tr -d '\r' | awk -F'    ' \
    '$2 == "(Default)" && $3 ~ /^REG_/ { print $3 "\t" $4; found = 1 } END { if (!found) print "absent" }')")
  on_exit "restore_default $((${#E2E_KEPT_KEYS[@]} - 1))"
}
restore_default() {  # INDEX into the kept values
  local key=${E2E_KEPT_KEYS[$1]} saved=${E2E_KEPT_VALUES[$1]}
  if [ "$saved" = absent ]; then
    wreg delete "$key" /ve /f </dev/null >/dev/null 2>&1
  else
    wreg add "$key" /ve /t "${saved%%$'\t'*}" /d "${saved#*$'\t'}" /f </dev/null >/dev/null 2>&1
  fi
}

# --- the program
# Prints the first window whose title matches PATTERN once one is there, waiting up to
# SECONDS (default 20); prints nothing when none came. It searches again and again: one search
# that meets a window going away as it looks (Wine's helper windows come and go) ends at once
# with nothing, so xdotool's own --sync is not enough.
wait_window() {  # PATTERN [SECONDS]
  local end=$((SECONDS + ${2:-20})) found=""
  while :; do
    found=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$found" ] || [ "$SECONDS" -ge "$end" ] && break
    sleep 0.2
  done
  echo "$found"
}
# Starts the program (or EXE, a Windows path, from the current folder) and waits for its window.
app_start() {  # [EXE]
  wine "${1:-$EXE}" </dev/null >/dev/null 2>&1 &
  APP_PID=$!
  WIN=$(wait_window '^Marrowfen$' 60)
  if [ -z "$WIN" ]; then
    echo "  FAIL $E2E_NAME: the window did not appear"
    exit 1
  fi
  sleep 0.5
}
wait_gone() {  # PID: waits up to 20 s for a process to end; prints "ended" or "running"
  local i
  for i in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || { echo ended; return; }
    sleep 0.2
  done
  echo running
}
app_stop() {
  if [ -n "$APP_PID" ]; then
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=""
  fi
}
# Clicks at a place given in twips from the window's client corner (96 DPI: 15 per pixel).
click_at() {  # LEFT_TWIPS TOP_TWIPS
  xdotool mousemove --window "$WIN" $(($1 / 15)) $(($2 / 15)) click 1
  sleep 0.4
}
# Clicks the square of a check box given by its place in twips inside a page frame.
click_box() {  # LEFT TOP (inside the page area)
  click_at $((1920 + $1 + 100)) $((2040 + $2 + 127))
}
probe() { wine "$PROBE" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
screenshot() { import -window "$WIN" "$1" 2>/dev/null || true; }
# Screenshots kept for review, under build/screenshots/ (the win32 build's in win32/ there:
# both builds' tests may run at the same time).
E2E_SHOTS="$MF_ROOT/build/screenshots"
[ "$MF_E2E_ARCH" = win32 ] && E2E_SHOTS+=/win32
keep_screenshot() {  # NAME
  mkdir -p "$E2E_SHOTS"
  screenshot "$E2E_SHOTS/$1.png"
}

# --- other DPIs: what follows runs in the Wine prefix <tests' prefix>-dpiDPI, made once
# for the tests, whose screen has that DPI (Wine reads HKCU\Control Panel\Desktop\LogPixels
# when a program starts); 96 returns to the tests' own prefix, which always stays at 96.
DPI=96
use_dpi() {  # DPI
  app_stop
  local target="$E2E_MAIN_PREFIX"
  [ "$1" != 96 ] && target="$E2E_MAIN_PREFIX-dpi$1"
  DPI=$1
  [ "$WINEPREFIX" = "$target" ] && return 0
  [ "$WINEPREFIX" != "$E2E_MAIN_PREFIX" ] && mf_wine_stop
  export WINEPREFIX="$target"
  mf_wine_prepare
  [ "$1" = 96 ] || wreg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    </dev/null >/dev/null 2>&1
}
# Twips to pixels at the DPI in use, rounded as the program rounds them.
px() { echo $((($1 * DPI + 720) / 1440)); }
# The pointer's shape with the pointer at pixel X,Y of the window's client area.
pointer_at() {  # X Y
  xdotool mousemove --window "$WIN" "$1" "$2"
  sleep 0.4
  "$CURSOR_SHAPE"
}
# Clicks at a place given in pixels of the window's client area (what `probe listitemrect`
# prints); with CLICKS 2, a double click.
click_px() {  # X Y [CLICKS]
  xdotool mousemove --window "$WIN" "$1" "$2" click --repeat "${3:-1}" --delay 80 1
}
# Runs a command until it prints WANT, for at most about 10 s, and prints its last output:
# the window handles the input it was sent in its own time. A check that something did
# NOT change polls nothing: follow that input with one whose effect is awaited.
poll() {  # WANT COMMAND...
  local want=$1 out="" end=$((SECONDS + 10))
  shift
  while :; do
    out=$("$@") || true
    [ "$out" = "$want" ] || [ "$SECONDS" -ge "$end" ] && break
    sleep 0.2
  done
  echo "$out"
}
# Prints "TYPE DATA" of a key's default value, or "absent".
reg_get_default() {  # KEY
  local out
  out=$(wreg query "$1" /ve </dev/null 2>/dev/null | tr -d '\r' | awk -F'    ' \
    '$2 == "(Default)" && $3 ~ /^REG_/ { print $3 " " $4; found = 1 } END { if (!found) print "absent" }')
  echo "${out% }"
}
reg_key_exists() { wreg query "$1" </dev/null >/dev/null 2>&1 && echo yes || echo no; }
# Replaces the text of the edit box under the mouse place with TEXT, as typed.
type_into() {  # LEFT_TWIPS TOP_TWIPS TEXT
  # Keys go to the focused window: sent to a named window, X drops their modifiers.
  click_at "$1" "$2"
  xdotool key End 2>/dev/null
  xdotool key --repeat 80 --delay 5 BackSpace 2>/dev/null
  xdotool type --delay 20 "$3" 2>/dev/null
  sleep 0.3
}
# Every value under a key, sorted, for before-and-after comparisons.
# A key that does not exist has an empty snapshot: a comparison of before and after still
# sees it appear, and a script under `set -e -o pipefail` goes on.
reg_snapshot() { { wreg query "$1" /s </dev/null 2>/dev/null || true; } | tr -d '\r' | sort; }
# Makes a key refuse value changes to everyone until the test ends (HIVE: HKCU or HKLM).
deny_changes() {  # HIVE SUBKEY
  local saved
  wreg add "$1\\$2" /f </dev/null >/dev/null 2>&1
  saved=$(probe getsddl "$1" "$2")
  on_exit "probe setsddl '$1' '$2' '$saved'"
  probe setsddl "$1" "$2" 'D:(D;;0x10006;;;WD)(A;;KA;;;WD)'
}
