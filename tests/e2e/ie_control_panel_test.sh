#!/usr/bin/env bash
# IE Control Panel: the tool-bar button list loads its marks, a click on an item's check box
# writes that item's value, and "Specific Buttons:" enables the list, which ignores clicks
# while disabled.
source "$(dirname "$0")/lib.sh"
e2e_init

EXPLORER='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\Explorer'
PAGE="IE Control Panel"
BOX="Specific Buttons:"
reg_delete_key "$EXPLORER"
reg_add "$EXPLORER" Btn_Home REG_SZ 1

# Clicks the check box of item N (left of its text) once or CLICKS times, or its text.
item_box() {  # N [CLICKS]
  local left top right bottom text
  read -r left top right bottom <<<"$(probe listitemrect "$1")"
  read -r text _ <<<"$(probe listitemrect "$1" label)"
  click_px $(((left + text) / 2)) $(((top + bottom) / 2)) "${2:-1}"
}
item_text() {
  local left top right bottom
  read -r left top right bottom <<<"$(probe listitemrect "$1" label)"
  click_px $((left + 20)) $(((top + bottom) / 2))
}
button() { reg_get "$EXPLORER" "$1"; }
# The box, the list's enabled state and SpecifyDefaultButtons: "box 1 list 1 REG_DWORD 0x1".
specific() {
  echo "box $(probe check "$BOX") list $(probe listenabled) $(reg_get "$EXPLORER" SpecifyDefaultButtons)"
}
open_page() {
  click_at $((1920 + 1560 + 165)) $((960 + 285 + 165))  # imgIECPL
  poll 1 probe visible "$PAGE" >/dev/null
}

app_start
click_at $((480 + 367)) $((2760 + 390))  # imgIE: the Internet Explorer strip
check "$(poll 1 probe visible "IE Settings")" 1 "IE group opened"
open_page
check "$(probe visible "$PAGE")" 1 "the page is shown"

# The text "1" checks its item and is written back as a DWORD; no other item is touched.
check "$(probe listcheck 11)" 1 "Btn_Home checked"
check "$(button Btn_Home)" "REG_DWORD 0x1" "Btn_Home written back as DWORD 1"
check "$(button Btn_Back)" absent "an absent item stays absent"
check "$(specific)" "box 0 list 1 absent" "without SpecifyDefaultButtons the list stays enabled"

# A click on an item's check box writes that item's value; a click on its text does not.
# (Two clicks in a row at one place would make a double click, which toggles nothing.)
item_box 3
check "$(poll 1 probe listcheck 3)" 1 "Btn_Discussions checked"
check "$(button Btn_Discussions)" "REG_DWORD 0x1" "Btn_Discussions written"
item_text 4
item_box 4  # had the text toggled the mark, this would clear it again
check "$(poll 1 probe listcheck 4)" 1 "only the check box toggles Btn_Edit"
check "$(button Btn_Edit)" "REG_DWORD 0x1" "Btn_Edit written"
item_box 3
check "$(poll 0 probe listcheck 3)" 0 "Btn_Discussions cleared"
check "$(button Btn_Discussions)" "REG_DWORD 0x0" "Btn_Discussions cleared in the registry"
# A double click on a check box is two clicks: the mark comes back, its value is written twice.
item_box 5 2
check "$(poll "REG_DWORD 0x0" button Btn_Encoding)" "REG_DWORD 0x0" "double click: Btn_Encoding"
check "$(probe listcheck 5)" 0 "double click: Btn_Encoding unchecked again"

# "Specific Buttons:" writes its value and enables or disables the list.
click_box 4800 2880
check "$(poll "box 1 list 1 REG_DWORD 0x1" specific)" "box 1 list 1 REG_DWORD 0x1" "box checked"
click_box 4800 2880
check "$(poll "box 0 list 0 REG_DWORD 0x0" specific)" "box 0 list 0 REG_DWORD 0x0" \
  "box cleared: the list is disabled"
# A disabled list ignores a click; the box is clicked after it to know it was handled.
item_box 3
click_box 4800 2880
check "$(poll "box 1 list 1 REG_DWORD 0x1" specific)" "box 1 list 1 REG_DWORD 0x1" "enabled again"
check "$(probe listcheck 3) $(button Btn_Discussions)" "0 REG_DWORD 0x0" \
  "the click on the disabled list changed nothing"
check "$(button Btn_Home) $(button Btn_Edit)" "REG_DWORD 0x1 REG_DWORD 0x1" \
  "the box leaves the items' values alone"

# Loading SpecifyDefaultButtons 0 disables the list and still loads the items' marks.
reg_add "$EXPLORER" SpecifyDefaultButtons REG_DWORD 0
reg_add "$EXPLORER" Btn_Copy REG_DWORD 1
open_page
check "$(poll "box 0 list 0 REG_DWORD 0x0" specific)" "box 0 list 0 REG_DWORD 0x0" \
  "loaded disabled"
check "$(probe listcheck 1)" 1 "Btn_Copy checked in the disabled list"
item_box 1
click_box 4800 2880
check "$(poll "box 1 list 1 REG_DWORD 0x1" specific)" "box 1 list 1 REG_DWORD 0x1" "enabled again"
check "$(probe listcheck 1) $(button Btn_Copy)" "1 REG_DWORD 0x1" \
  "the click on the list disabled by the load changed nothing"
e2e_done
