#!/usr/bin/env bash
# The side panel's Donate and About entries and the exe's version record: the donation
# address reaches the default browser, also when its path has a space; a browser that cannot
# start is told in the status line; the About window exists once, closes with "Ok" or its
# close box, opens again, and ends with the main window.
source "$(dirname "$0")/lib.sh"
e2e_init

FAKE=$FAKE_BROWSER
[ -x "$FAKE" ] || { echo "$E2E_NAME: build fake_browser first ($FAKE missing)"; exit 1; }

ABOUT='About Marrowfen 0.3'
HANDLER='HKCR\http\shell\open\command'
SCRATCH="$WINEPREFIX/drive_c/mf-about-donate"
LOG="$SCRATCH/browser.log"
ADDRESS='https://marrowfen.org/donate.php'

# Centres of the side-panel entries, in twips from the window's client corner.
ABOUT_PICTURE=(847 4290)
ABOUT_LABEL=(847 4687)
DONATE_PICTURE=(840 7440)
DONATE_LABEL=(832 7927)
PANEL_BLANK=(847 6000)  # side panel background: no action, but it activates the main window

about_count() { probe count MarrowfenAbout "$ABOUT"; }
app_state() { kill -0 "$APP_PID" 2>/dev/null && echo running || echo ended; }
log_lines() { if [ -f "$LOG" ]; then wc -l <"$LOG" | tr -d ' '; else echo 0; fi; }
# Runs a command until it prints EXPECTED (at most 20 s) and prints its last output.
wait_for() {  # EXPECTED COMMAND...
  local want=$1 got i
  shift
  for i in $(seq 1 100); do
    got=$("$@")
    [ "$got" = "$want" ] && break
    sleep 0.2
  done
  echo "$got"
}
set_handler() {  # DATA: the default value of the web-address open command
  wreg add "$HANDLER" /ve /d "$1" /f </dev/null >/dev/null 2>&1
  local back
  back=$(wreg query "$HANDLER" /ve </dev/null 2>/dev/null | tr -d '\r' |
    awk -F'    ' '$2 == "(Default)" { print $4 }')
  [ "$back" = "$1" ] || { echo "  FAIL $E2E_NAME: handler reads back as [$back]"; exit 1; }
}

keep_default "$HANDLER"
on_exit "rm -rf '$SCRATCH' '$WINEPREFIX/drive_c/Web Apps' '$WINEPREFIX/drive_c/Web.exe'"

# The stand-in browser at a path with a space, and a second copy at the path that an
# unquoted command line would start instead.
rm -rf "$SCRATCH"
mkdir -p "$SCRATCH" "$WINEPREFIX/drive_c/Web Apps"
cp "$FAKE" "$WINEPREFIX/drive_c/Web Apps/browser.exe"
cp "$FAKE" "$WINEPREFIX/drive_c/Web.exe"
export MF_FAKE_BROWSER_LOG='C:\mf-about-donate\browser.log'

app_start

# Donate: each form of the handler starts the browser once per click, maximised (3), with
# the program path quoted and the address unchanged. Both the picture and the label work.
expected_line="C:\\Web Apps\\browser.exe"$'\t'"3"$'\t'"\"C:\\Web Apps\\browser.exe\" $ADDRESS"
n=0
while IFS='|' read -r -u 3 handler entry; do
  set_handler "$handler"
  [ "$entry" = picture ] && click_at "${DONATE_PICTURE[@]}" || click_at "${DONATE_LABEL[@]}"
  n=$((n + 1))
  check "$(wait_for "$n" log_lines)" "$n" "Donate ($entry, handler $handler) starts one browser"
  check "$(sed -n "${n}p" "$LOG" 2>/dev/null)" "$expected_line" "browser and address for $handler"
done 3<<'EOF'
"C:\Web Apps\browser.exe" -- "%1"|picture
C:\Web Apps\browser.exe %1|label
"C:\Web Apps\browser.exe"|label
EOF
check "$(grep -c '^C:\\Web\.exe' "$LOG" 2>/dev/null)" 0 "C:\\Web.exe never ran"
# A launch that works clears the line, as a change that took effect does (the start may
# have put the backup note there, when earlier values had to be rewritten).
check "$(probe status)" "" "a started browser leaves no message on the status line"
check "$(probe visible 'Computer Settings')" 1 "the page stays as it was"

# A browser that cannot be started: the reason is in the status line, nothing ran, and the
# window still answers clicks.
set_handler '"C:\mf-about-donate\missing.exe" "%1"'
click_at "${DONATE_LABEL[@]}"
reason='Donate: the browser C:\mf-about-donate\missing.exe could not be started (error 2)'
check "$(wait_for "$reason" probe status)" "$reason" "a failed start is reported"
check "$(log_lines)" "$n" "nothing started"

# About: two clicks leave one window; the second one, made while the main window is active,
# brings that window back to the front with "Ok" focused.
check "$(about_count)" 0 "no About window before it is asked for"
click_at "${ABOUT_LABEL[@]}"
check "$(wait_for 1 about_count)" 1 "About opens its window"
check "$(probe window "$ABOUT")" "client 345x273 minimize 0 maximize 0 owner 0 centred 1" \
  "size, border, owner and place"
check "$(wait_for Ok probe focus "$ABOUT")" Ok "Ok has the focus"
click_at "${PANEL_BLANK[@]}"
check "$(wait_for '' probe focus "$ABOUT")" "" "the main window takes the focus: not modal"
click_at "${ABOUT_PICTURE[@]}"
check "$(wait_for Ok probe focus "$ABOUT")" Ok "About again brings the window to the front"
check "$(about_count)" 1 "About twice leaves one window"
import -window root "$MF_ROOT/build/e2e-about.png" 2>/dev/null || true

# "Ok" (a real click) and the close box close it; the program goes on and About opens it again.
about_win=$(xdotool search --name '^About Marrowfen 0\.3$' 2>/dev/null | head -1)
xdotool mousemove --window "$about_win" $(((3840 + 547) / 15)) $(((3480 + 247) / 15)) click 1
check "$(wait_for 0 about_count)" 0 "Ok closes the About window"
check "$(probe count MarrowfenMain Marrowfen)" 1 "the main window stays"
click_at "${ABOUT_LABEL[@]}"
check "$(wait_for 1 about_count)" 1 "About opens it again after Ok"
probe close "$ABOUT"
check "$(wait_for 0 about_count)" 0 "the close box closes it"
check "$(probe count MarrowfenMain Marrowfen)" 1 "the main window stays"
click_at "${ABOUT_LABEL[@]}"
check "$(wait_for 1 about_count)" 1 "About opens it again after the close box"

# Closing the main window ends the program, About window and all.
probe close Marrowfen
check "$(wait_for ended app_state)" ended "closing the main window ends the program"
APP_PID=""
check "$(about_count)" 0 "no About window remains"

# The version record of the exe.
check "$(probe version "$(winepath -w "$EXE" 2>/dev/null)")" "file 0.3.0.0 product 0.3.0.0
translation 040904B0
CompanyName=Marrowfen
FileDescription=Marrowfen
FileVersion=0.03
InternalName=Marrowfen
OriginalFilename=Marrowfen.exe
ProductName=Marrowfen
ProductVersion=0.03" "version record"
e2e_done
