# Shared set-up for running Windows programs under the project's private Wine prefix.
# Sourced by tools/wine-run, tools/test.sh, tools/run.sh and the end-to-end tests.
# Never touches ~/.wine: the prefix lives under the build tree unless MF_WINEPREFIX says otherwise.

MF_ROOT=${MF_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX="${MF_WINEPREFIX:-$MF_ROOT/build/wineprefix}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# A crashing exe must exit non-zero (no debugger dialog); skip the .NET and Gecko install prompts.
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree,mshtml="

# Creates the prefix once and keeps one wineserver alive, with its helpers started on $DISPLAY.
# The helpers inherit the streams of the process that starts them, so every stream is
# redirected and the lock descriptor is closed for them; otherwise CTest waits on the pipe.
# What the prefix was made with. A prefix made before wine32 was installed (or by another
# Wine) is unusable afterwards: wine then picks the 32-bit loader and fails to load
# kernel32.dll. Such a prefix is made anew.
mf_wine_identity() {
  printf '%s\n' "$(wine --version 2>/dev/null)" \
    "$(dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' wine64 'wine32:i386' 2>/dev/null | sort)"
}

mf_wine_prepare() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  local identity
  identity=$(mf_wine_identity)
  if [ -f "$WINEPREFIX/.mf-ready" ] && [ "$(cat "$WINEPREFIX/.mf-ready")" != "$identity" ]; then
    wineserver -k </dev/null >/dev/null 2>&1 9>&- || true
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -f "$WINEPREFIX/.mf-ready" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >/dev/null 2>&1 9>&-
    # Verdana is not shipped by Debian or Wine: map it so text has the intended size.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Verdana /d 'DejaVu Sans' /f \
      </dev/null >/dev/null 2>&1 9>&-
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Verdana Bold' /d 'DejaVu Sans Bold' /f \
      </dev/null >/dev/null 2>&1 9>&-
    wineserver -w </dev/null >/dev/null 2>&1 9>&-
    printf '%s\n' "$identity" >"$WINEPREFIX/.mf-ready"
  fi
  # rc 0: this call started the server, so warm its helpers; rc 2: one is already running.
  if wineserver -p </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
  fi
  flock -u 9
  exec 9>&-
}

mf_wine_stop() {
  wineserver -k </dev/null >/dev/null 2>&1 || true
}

# Starts a private Xvfb and exports DISPLAY; its screen is $MF_SCREEN (default 1280x1024x24).
# The server picks the first free display number itself (-displayfd) and reports it once it
# accepts connections, so scripts started at the same moment never race for one number.
mf_display_start() {
  local ready i
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "${MF_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$ready" \
    >/dev/null 2>&1 &
  MF_XVFB_PID=$!
  for i in $(seq 1 100); do
    if [ -s "$ready" ]; then
      export DISPLAY=":$(head -1 "$ready")"
      rm -f "$ready"
      return 0
    fi
    kill -0 "$MF_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$ready"
  echo "could not start Xvfb" >&2
  return 1
}

mf_display_stop() {
  if [ -n "${MF_XVFB_PID:-}" ]; then
    kill "$MF_XVFB_PID" 2>/dev/null || true
    wait "$MF_XVFB_PID" 2>/dev/null || true
    MF_XVFB_PID=
  fi
}
