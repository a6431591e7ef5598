#!/usr/bin/env bash
# The whole window from the keyboard alone: every page and About opened with keys, a box of
# each page toggled with Space and read back from the registry, F6 between the panes, the
# arrows in the side panel and the tool strips, Ctrl+Tab and Ctrl+PageDown between the
# pages, Enter in a text box pressing its row's Set. After every switch of page, Space and a
# letter change nothing and the window keeps answering.
source "$(dirname "$0")/lib.sh"
e2e_init

MACHINE_EXPLORER='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer'
BITBUCKET='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\BitBucket'
USER_SYSTEM='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System'
IE_TOOLBAR='HKCU\Software\Microsoft\Internet Explorer\Toolbar'
IE_MAIN='HKCU\Software\Microsoft\Internet Explorer\Main'
IE_CPL='HKCU\Software\Policies\Microsoft\Internet Explorer\Control Panel'
reg_delete_value "$MACHINE_EXPLORER" NoClose
reg_delete_value "$BITBUCKET" NukeOnDelete
reg_delete_value "$USER_SYSTEM" NoDispBackGroundPage
reg_delete_value "$IE_TOOLBAR" Locked
reg_delete_value "$IE_CPL" ContentTab

key() { xdotool key --delay 80 "$@"; sleep 0.4; }
focus() { probe focus Marrowfen; }
# Every value the pages write, for before-and-after comparisons.
values() {
  local k
  for k in "$MACHINE_EXPLORER" "$BITBUCKET" "$USER_SYSTEM" "$IE_TOOLBAR" "$IE_MAIN" "$IE_CPL" \
    'HKLM\SOFTWARE\Policies' 'HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon' \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Policies' \
    'HKCU\Software\Policies\Microsoft\Internet Explorer'; do
    reg_snapshot "$k"
  done
}
# Tab until the control with CAPTION has the focus (at most 60 presses).
tab_to() {  # CAPTION
  local n
  for n in $(seq 1 60); do
    [ "$(focus)" = "$1" ] && break
    key Tab
  done
  check "$(focus)" "$1" "Tab reaches \"$1\""
}
# Space on a check box of the page: its value is written.
toggle() {  # CAPTION KEY NAME EXPECTED
  tab_to "$1"
  key space
  check "$(poll "$4" reg_get "$2" "$3")" "$4" "Space on \"$1\" writes $3"
}
# After a switch of page by a navigation item, which keeps the focus: Space opens the same
# page again and a letter does nothing; the window answers and no value changes.
after_switch() {  # WHAT
  local before
  before=$(values)
  key space
  key q
  check "$(probe answers Marrowfen)" 1 "$1: the window answers after Space and a letter"
  check "$(values)" "$before" "$1: Space and a letter changed no value"
  check "$(probe focused Marrowfen | cut -d'|' -f3)" visible "$1: the focus is on something visible"
}
shown() { poll "$1" probe shown; }

app_start
xdotool windowfocus --sync "$WIN" 2>/dev/null || true

check "$(focus)" "Enable CheckDisk at Bootup" "at start the page's first control has the focus"
# The side panel and the tool strip are stops of the Tab order before the page.
key shift+Tab
check "$(focus)" Settings "Shift+Tab from the page's first control goes to the tool strip"
key shift+Tab
check "$(focus)" Computer "and then to the side panel"
key Tab Tab
check "$(focus)" "Enable CheckDisk at Bootup" "Tab comes back to the page"
toggle "Disable Windows Shutdown" "$MACHINE_EXPLORER" NoClose "REG_DWORD 0x1"

# F6: the side panel, then the tool strip; the arrows move along the strip; Enter opens.
key F6
check "$(focus)" Computer "F6 goes to the side panel's current item"
key F6
check "$(focus)" Settings "F6 again goes to the tool strip"
key Right
check "$(focus)" Misc "Right moves along the strip"
key Return
check "$(shown "Computer, Computer Miscellaneous")" "Computer, Computer Miscellaneous" \
  "Enter on Misc opens Computer Miscellaneous"
after_switch "Computer Miscellaneous"
toggle "Destroy Files (Instead of Recycle Bin)" "$BITBUCKET" NukeOnDelete "REG_DWORD 0x1"

# Shift+F6 back to the side panel; Down and Space open the Current User group.
key shift+F6
key shift+F6
check "$(focus)" Computer "Shift+F6 goes back to the side panel"
key Down
check "$(focus)" "Current User" "Down moves down the side panel"
key space
check "$(shown "Current User, User Access")" "Current User, User Access" \
  "Space on Current User opens User Access"
after_switch "User Access"
toggle "Disable Backround Tab" "$USER_SYSTEM" NoDispBackGroundPage "REG_DWORD 0x1"

# Ctrl+Tab and Ctrl+PageDown go to the next page, with the focus on its first control.
key ctrl+Tab
check "$(shown "Internet Explorer, IE Settings")" "Internet Explorer, IE Settings" \
  "Ctrl+Tab opens IE Settings"
check "$(probe focused Marrowfen | cut -d'|' -f1,3)" "Edit|visible" \
  "the focus is on the page's first control, the start page's box"
toggle "Lock Tool Bar" "$IE_TOOLBAR" Locked "REG_DWORD 0x1"
key ctrl+Next
check "$(shown "Internet Explorer, IE Control Panel")" "Internet Explorer, IE Control Panel" \
  "Ctrl+PageDown opens IE Control Panel"
toggle "Disable Content Tab" "$IE_CPL" ContentTab "REG_DWORD 0x1"
key ctrl+Tab
check "$(shown "Computer, Computer Settings")" "Computer, Computer Settings" \
  "Ctrl+Tab goes round to Computer Settings"
key ctrl+shift+Tab
check "$(shown "Internet Explorer, IE Control Panel")" "Internet Explorer, IE Control Panel" \
  "Ctrl+Shift+Tab goes back"
key ctrl+Prior
check "$(shown "Internet Explorer, IE Settings")" "Internet Explorer, IE Settings" \
  "Ctrl+PageUp goes back"

# Enter in a text box presses its row's Set button.
key End shift+Home
xdotool type --delay 30 'http://example.test/keys'
key Return
check "$(poll 'REG_SZ http://example.test/keys' reg_get "$IE_MAIN" 'Start Page')" \
  'REG_SZ http://example.test/keys' "Enter in the start page's box sets the start page"

# About and Donate from the side panel: End goes to Donate, Up to About, Enter opens it;
# Escape closes it and the focus comes back.
key F6
check "$(focus)" "Current User" "F6 from the page goes round to the side panel's item"
key End
check "$(focus)" Donate "End goes to Donate"
key Up
check "$(focus)" About "Up goes to About"
key Return
check "$(poll 1 probe count MarrowfenAbout 'About Marrowfen 0.3')" 1 "Enter on About opens it"
about=$(xdotool search --name '^About Marrowfen 0.3$' | head -1)
[ -n "$about" ] && xdotool windowfocus --sync "$about" 2>/dev/null
key Escape
check "$(poll 0 probe count MarrowfenAbout 'About Marrowfen 0.3')" 0 "Escape closes About"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
check "$(poll About focus)" About "the focus is back on About"
e2e_done
