#!/usr/bin/env bash
# The keyboard focus never stays on what is hidden: after a switch of page or tool strip no
# key reaches a control of the page that went, and the window keeps answering.
source "$(dirname "$0")/lib.sh"
e2e_init

MACHINE_EXPLORER='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer'
BITBUCKET='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\BitBucket'
reg_delete_value "$MACHINE_EXPLORER" NoClose
reg_add "$BITBUCKET" Percent REG_DWORD 20

# Clicks the picture of a navigation item, found by its caption.
click_item() {  # CAPTION
  local left top right bottom
  read -r left top right bottom <<<"$(probe rect "$1")"
  click_px $(((left + right) / 2)) $((top + 8))
  sleep 0.4
}
focused() { probe focused Marrowfen; }
answers() { probe answers Marrowfen; }

app_start
check "$(focused)" "Button|Enable CheckDisk at Bootup|visible" \
  "at start the first control of the first page has the focus"

# A check box of Computer Settings takes the focus; the IE side-panel item hides its page.
click_box 240 3120  # Disable Windows Shutdown
check "$(poll "REG_DWORD 0x1" reg_get "$MACHINE_EXPLORER" NoClose)" "REG_DWORD 0x1" "the click wrote"
click_item IE
check "$(poll "Internet Explorer, IE Settings" probe shown)" "Internet Explorer, IE Settings" "IE shown"
check "$(focused | cut -d'|' -f3)" visible "the focus is on something visible"
xdotool key space
xdotool key x
check "$(answers)" 1 "the window answers after Space and a letter"
check "$(reg_get "$MACHINE_EXPLORER" NoClose)" "REG_DWORD 0x1" "the hidden box did not change"

# The recycle-bin box of Computer Miscellaneous, then Current User: typing reaches no hidden box.
app_stop
app_start
click_item Misc
check "$(poll 1 probe visible 'Computer Miscellaneous')" 1 "Computer Miscellaneous shown"
click_at $((1920 + 3360 + 187)) $((2040 + 1320 + 142))  # the number box
click_item "Current User"
check "$(poll 1 probe visible 'User Access')" 1 "User Access shown"
xdotool key End BackSpace 5
check "$(answers)" 1 "the window answers after typing"
check "$(reg_get "$BITBUCKET" Percent)" "REG_DWORD 0x14" "Percent kept its 20 while User Access was shown"
check "$(focused | cut -d'|' -f3)" visible "the focus is on something visible"
e2e_done
