#!/usr/bin/env bash
# Navigation: every picture and label of the side panel and the tool strips shows its tool
# strip and page and nothing else; a click on the page already shown reads it again.
source "$(dirname "$0")/lib.sh"
e2e_init

MACHINE_EXPLORER='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer'
TASKS='HKLM\SOFTWARE\Policies\Microsoft\Windows\Task Scheduler5.0'
IE_CPL='HKCU\Software\Policies\Microsoft\Internet Explorer\Control Panel'
IE_RESTRICTIONS='HKCU\Software\Policies\Microsoft\Internet Explorer\Restrictions'
USER_SYSTEM='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System'
reg_delete_value "$MACHINE_EXPLORER" NoLogoff
reg_delete_value "$MACHINE_EXPLORER" NoClose
reg_delete_value "$TASKS" 'Task Deletion'
reg_delete_value "$IE_CPL" ContentTab
reg_delete_value "$IE_RESTRICTIONS" NoFileNew
reg_delete_value "$USER_SYSTEM" NoDispBackGroundPage
reg_delete_value "$USER_SYSTEM" NoDispScrSavPage

# The visible tool strip and page, by caption, strips first.
visible_frames() { probe shown; }

# Places (left top width height, twips) from the layout: the side panel's and the title's
# are window coordinates, a tool strip's are inside the strip, which stands at 1920,960.
declare -A AT=(
  [imgMFTitle]="3360 240 3495 585"
  [imgComp]="480 360 735 780" [lblComp]="105 1125 1455 255"
  [imgUser]="480 1560 735 780" [lblCurrUser]="120 2355 1455 255"
  [imgIE]="480 2760 735 780" [lblIE]="120 3510 1455 255"
  [imgCompSettings]="+360 285 330 330" [lblCompSettings]="+120 645 855 255"
  [imgCompMisc]="+1320 285 330 330" [lblCompMisc]="+1230 645 525 210"
  [imgAccess]="+360 280 330 330" [lblAccess]="+120 645 855 255"
  [imgIESetup]="+360 280 330 330" [lblIESetup]="+105 645 855 255"
  [imgIECPL]="+1560 285 330 330" [lblIECPL]="+1035 645 1365 210"
)
# Clicks the middle of a control, or a quarter of the way across when the last click was on
# the same control: two clicks at one place in a row would make a double click.
LAST_CLICKED=""
click_control() {  # NAME
  local left top width height dx=0 dy=0 across=2
  read -r left top width height <<<"${AT[$1]}"
  if [ "${left:0:1}" = + ]; then
    left=${left:1}
    dx=1920
    dy=960
  fi
  [ "$LAST_CLICKED" = "$1" ] && across=4
  LAST_CLICKED=$1
  click_at $((dx + left + width / across)) $((dy + top + height / 2))
}

COMP="Computer, Computer Settings"
MISC="Computer, Computer Miscellaneous"
ACCESS="Current User, User Access"
IESET="Internet Explorer, IE Settings"
IECP="Internet Explorer, IE Control Panel"

# Each step: the control clicked | the frames then visible | optionally a check box of the
# page shown and its value, seeded with the text "1" before the click: the click must read
# it (the box becomes checked) and the loader writes it back as DWORD 1. Steps that click
# the page already shown prove that a click reads the page again.
STEPS=(
  "lblCompMisc|$MISC"
  "lblComp|$COMP"  # the group button opens the group's first page, not the last one seen
  "imgCompMisc|$MISC"
  "imgCompMisc|$MISC|Disable Windows Task Deletion|$TASKS|Task Deletion"
  "imgCompSettings|$COMP"
  "imgCompSettings|$COMP|Disable Windows LogOff|$MACHINE_EXPLORER|NoLogoff"
  "lblCompMisc|$MISC"
  "lblCompSettings|$COMP"
  "imgMFTitle|$COMP"  # the title strip's pictures do nothing
  "lblCurrUser|$ACCESS"
  "imgIE|$IESET"
  "lblIECPL|$IECP"
  "imgIECPL|$IECP|Disable Content Tab|$IE_CPL|ContentTab"
  "lblIESetup|$IESET"
  "imgIESetup|$IESET|Disable File New|$IE_RESTRICTIONS|NoFileNew"
  "imgIECPL|$IECP"
  "imgIESetup|$IESET"
  "imgUser|$ACCESS"
  "imgAccess|$ACCESS|Disable Backround Tab|$USER_SYSTEM|NoDispBackGroundPage"
  "lblAccess|$ACCESS|Disable Screen Saver Tab|$USER_SYSTEM|NoDispScrSavPage"
  "imgIE|$IESET"
  "imgIECPL|$IECP"
  "lblIE|$IESET"
  "imgComp|$COMP|Disable Windows Shutdown|$MACHINE_EXPLORER|NoClose"
)

app_start
check "$(visible_frames)" "$COMP" "at start"
for step in "${STEPS[@]}"; do
  IFS='|' read -r control frames box key name <<<"$step"
  if [ -n "$box" ]; then
    before=$(probe check "$box") || true
    if [ -z "$before" ]; then
      echo "  skip $E2E_NAME: no check box \"$box\" on its page yet"
      box=""
    else
      check "$before" 0 "$control: \"$box\" unchecked before the click"
      reg_add "$key" "$name" REG_SZ 1
    fi
  fi
  click_control "$control"
  check "$(poll "$frames" visible_frames)" "$frames" "after a click on $control"
  if [ -n "$box" ]; then
    check "$(poll 1 probe check "$box")" 1 "$control reads \"$box\" again"
    check "$(reg_get "$key" "$name")" "REG_DWORD 0x1" "$control: $name written back"
  fi
done
screenshot "$MF_ROOT/build/e2e-window.png"
check "$(test -s "$MF_ROOT/build/e2e-window.png" && echo kept)" kept "screenshot of the window"
e2e_done
