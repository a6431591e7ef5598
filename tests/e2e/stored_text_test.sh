#!/usr/bin/env bash
# The window shows what is stored: the recycle bin's number box left holding a number the
# registry did not take, or no number, shows the stored one again and says so; an IE
# Settings text box keeps nothing unstored in its own undo after Set, and shows the stored
# text when the focus leaves its row. The status line after the first change keeps its room
# for the outcome and the hint: the backup's place is in its tool tip, and the window menu
# opens the backups' folder. Screenshots of the line at 96 and 144 DPI are kept for review.
source "$(dirname "$0")/lib.sh"
e2e_init

BITBUCKET='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\BitBucket'
MAIN='HKCU\Software\Microsoft\Internet Explorer\Main'
POL='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies'
MISC="Computer Miscellaneous"
IE="IE Settings"
reg_add "$BITBUCKET" Percent REG_DWORD 10
reg_add "$MAIN" 'Start Page' REG_SZ 'http://old.test/'
reg_delete_value "$POL\\Explorer" NoLogoff

percent() { reg_get "$BITBUCKET" Percent; }
shown() { echo "box $(probe edit "$MISC" 0) bar $(probe scroll "$MISC") $(percent)"; }
start_page() { reg_get "$MAIN" 'Start Page'; }
status_head() { probe status | cut -c1-"$1"; }
number_box() { click_at $((1920 + 3360 + 187)) $((2040 + 1320 + 142)); }
start_page_box() { click_at $((1920 + 620)) $((2040 + 622)); }

# --- The status line after the first change, at 96 and 144 DPI.
first_change() {  # the DPI's name for the screenshot
  app_start
  # Disable Windows LogOff, at its place scaled to the DPI.
  xdotool mousemove --window "$WIN" "$(px $((1920 + 240 + 100)))" "$(px $((2040 + 3480 + 127)))" \
    click 1
  check "$(poll "REG_DWORD 0x1" reg_get "$POL\\Explorer" NoLogoff)" "REG_DWORD 0x1" \
    "$1: the first change is saved"
  check "$(poll "Takes effect at the next sign-in" probe status)" \
    "Takes effect at the next sign-in" "$1: the line says the change's hint, whole"
  check "$(probe tip "$(probe status)" | grep -c '^The values this run changes are backed up in .*run-[0-9]*\.reg$')" \
    1 "$1: the backup's place is in the line's tool tip"
  keep_screenshot "status-first-change-$1"
  reg_delete_value "$POL\\Explorer" NoLogoff
}
use_dpi 144
first_change 144dpi
use_dpi 96
first_change 96dpi

# --- The number box.
click_at $((1920 + 1320 + 165)) $((960 + 285 + 165))  # imgCompMisc
check "$(poll 1 probe visible "$MISC")" 1 "the Misc page is shown"
check "$(shown)" "box 10 bar 10 REG_DWORD 0xa" "loaded"
# Select all, 150, Tab: 1 and 15 are written as typed, 150 is not.
number_box
xdotool key ctrl+a
xdotool type --delay 50 150
check "$(poll "box 150 bar 15 REG_DWORD 0xf" shown)" "box 150 bar 15 REG_DWORD 0xf" \
  "while typing, each whole number is written"
xdotool key Tab
check "$(poll "box 15 bar 15 REG_DWORD 0xf" shown)" "box 15 bar 15 REG_DWORD 0xf" \
  "leaving the box shows the stored 15"
check "$(probe status)" \
  "Not saved: Maximum Recycle Bin Space: not a number from 0 to 100; it shows the stored one" \
  "the line says 150 was not saved"
# Text that is no number, left by a click on the page's first box.
number_box
xdotool key ctrl+a
xdotool type --delay 50 ab
check "$(poll "box ab bar 15 REG_DWORD 0xf" shown)" "box ab bar 15 REG_DWORD 0xf" "letters typed"
xdotool key shift+Tab
check "$(poll "box 15 bar 15 REG_DWORD 0xf" shown)" "box 15 bar 15 REG_DWORD 0xf" \
  "leaving the box shows the stored 15 again"
# A whole number that was stored stays, and nothing is said.
number_box
xdotool key ctrl+a
xdotool type --delay 50 42
xdotool key Tab
check "$(poll "box 42 bar 42 REG_DWORD 0x2a" shown)" "box 42 bar 42 REG_DWORD 0x2a" "42 stored"
# (Wine reports a Windows that no longer reads the recycle bin's size: the line says so.)
check "$(status_head 10)" "Saved; thi" "no complaint about a stored number"

# --- An IE Settings text box.
click_at 847 3637  # the IE item of the side panel
check "$(poll 1 probe visible "$IE")" 1 "IE Settings shown"
check "$(probe edit "$IE" 0)" "http://old.test/" "the start page as stored"
type_into $((1920 + 620)) $((2040 + 622)) 'http://new.test/'
xdotool key Return
check "$(poll 'REG_SZ http://new.test/' start_page)" 'REG_SZ http://new.test/' "Enter sets it"
# The box's own undo holds nothing that is not stored.
xdotool key ctrl+z
check "$(poll 'http://new.test/' probe edit "$IE" 0)" 'http://new.test/' \
  "Ctrl+Z after Set leaves the stored text"
check "$(start_page)" 'REG_SZ http://new.test/' "and the registry keeps it"
# Typed but not set: Tab to the row's own Set button keeps the text; leaving the row shows
# the stored text and says so.
type_into $((1920 + 620)) $((2040 + 622)) 'http://typed.test/'
xdotool key Tab
sleep 0.5
check "$(probe edit "$IE" 0)" 'http://typed.test/' "the text stays while its Set button has the focus"
xdotool key Tab
check "$(poll 'http://new.test/' probe edit "$IE" 0)" 'http://new.test/' \
  "leaving the row shows the stored text"
check "$(start_page)" 'REG_SZ http://new.test/' "nothing was written"
check "$(probe status)" "Not saved: Start Page: it was not stored; the box shows what is" \
  "the line says the typed text was not saved"
# Typed, then Set with the mouse: stored, and leaving says nothing.
type_into $((1920 + 620)) $((2040 + 622)) 'http://clicked.test/'
click_at $((1920 + 4507)) $((2040 + 607))  # its Set button
check "$(poll 'REG_SZ http://clicked.test/' start_page)" 'REG_SZ http://clicked.test/' \
  "the Set button stores it"
xdotool key Tab
sleep 0.5
check "$(probe edit "$IE" 0)" 'http://clicked.test/' "the stored text stays"
check "$(probe status)" "Takes effect when the browser starts again" "and nothing is said against it"

# The window menu opens the backups' folder: the shell shows it in a window of its own.
menu_open() { [ "$(probe popup)" != none ] && echo yes; }
xdotool key alt+space
check "$(poll yes menu_open)" yes "the window menu is open"
xdotool key f
folder=$(ls -d "$WINEPREFIX"/drive_c/ProgramData/Marrowfen/Backups/S-* | head -1)
shell=$(wait_window "${folder##*/}" 20)
check "$([ -n "$shell" ] && echo shown)" shown "the backups' folder is shown"
check "$(probe status)" "Takes effect when the browser starts again" "opening it says nothing"
[ -n "$shell" ] && probe close "$(xdotool getwindowname "$shell")" >/dev/null
e2e_done
