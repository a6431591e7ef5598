#!/usr/bin/env bash
# Computer Miscellaneous: the recycle bin's percentage held by the number box, the scroll
# bar and the registry, changed by typing and by the bar's arrows; a Task Scheduler box.
source "$(dirname "$0")/lib.sh"
e2e_init

BITBUCKET='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\BitBucket'
TASKS='HKLM\SOFTWARE\Policies\Microsoft\Windows\Task Scheduler5.0'
PAGE="Computer Miscellaneous"
reg_delete_key "$TASKS"
reg_delete_value "$BITBUCKET" Percent
reg_add "$BITBUCKET" Percent REG_DWORD 10
reg_add "$TASKS" Execution REG_SZ 1

percent() { reg_get "$BITBUCKET" Percent; }
# The number box, the bar and the stored value in one line: "box 10 bar 10 REG_DWORD 0xa".
shown() { echo "box $(probe edit "$PAGE" 0) bar $(probe scroll "$PAGE") $(percent)"; }
# vscCompRB is 135 x 255 twips at 3720,1320 in the frame: the arrows are its two halves.
# CLICKS 2 is a double click.
arrow_up() { click_px $(((1920 + 3720 + 67) / 15)) $(((2040 + 1320 + 64) / 15)) "${1:-1}"; }
arrow_down() { click_px $(((1920 + 3720 + 67) / 15)) $(((2040 + 1320 + 191) / 15)) "${1:-1}"; }
# Empties the number box (up to three characters) with the keyboard.
clear_box() {
  click_at $((1920 + 3360 + 187)) $((2040 + 1320 + 142))
  xdotool key End BackSpace BackSpace BackSpace
}
type_keys() { xdotool type --delay 50 "$1"; }

app_start
click_at $((1920 + 1320 + 165)) $((960 + 285 + 165))  # imgCompMisc
check "$(poll 1 probe visible "$PAGE")" 1 "the page is shown"

# The load reads Percent into the box and the bar and writes it back.
check "$(shown)" "box 10 bar 10 REG_DWORD 0xa" "loaded"
check "$(probe check 'Disable Windows Task Execution')" 1 "text 1 checks Execution"
check "$(reg_get "$TASKS" Execution)" "REG_DWORD 0x1" "Execution written back as DWORD"

# The bar's top end is 100: its up arrow raises the number, its down arrow lowers it.
arrow_up
check "$(poll "box 11 bar 11 REG_DWORD 0xb" shown)" "box 11 bar 11 REG_DWORD 0xb" "up arrow"
arrow_down 2
check "$(poll "box 9 bar 9 REG_DWORD 0x9" shown)" "box 9 bar 9 REG_DWORD 0x9" \
  "a double click on the down arrow is two steps"

# Typing writes after every keystroke that leaves a percentage.
clear_box
check "$(poll "" probe edit "$PAGE" 0)" "" "box emptied"
type_keys 2
check "$(poll "REG_DWORD 0x2" percent)" "REG_DWORD 0x2" "typing 2 writes 2"
type_keys 5
check "$(poll "box 25 bar 25 REG_DWORD 0x19" shown)" "box 25 bar 25 REG_DWORD 0x19" "then 5: 25"
# A letter makes the text no number: it stays in the box and nothing is written.
type_keys x
check "$(poll 25x probe edit "$PAGE" 0)" 25x "the letter is in the box"
check "$(shown)" "box 25x bar 25 REG_DWORD 0x19" "a letter writes nothing"
clear_box
type_keys ab
check "$(poll ab probe edit "$PAGE" 0)" ab "letters typed into an empty box"
check "$(probe scroll "$PAGE") $(percent)" "2 REG_DWORD 0x2" \
  "letters write nothing (2 is what the cleared 25x passed through)"
# Above 100 is no percentage either.
clear_box
type_keys 150
check "$(poll "box 150 bar 15 REG_DWORD 0xf" shown)" "box 150 bar 15 REG_DWORD 0xf" \
  "150 keeps the last percentage, 15"

# The ends: an arrow past an end changes nothing, so the way back lands one step in.
clear_box
type_keys 100
arrow_up
arrow_down
check "$(poll "box 99 bar 99 REG_DWORD 0x63" shown)" "box 99 bar 99 REG_DWORD 0x63" \
  "up at 100 stays at 100"
clear_box
type_keys 0
arrow_down
arrow_up
check "$(poll "box 1 bar 1 REG_DWORD 0x1" shown)" "box 1 bar 1 REG_DWORD 0x1" "down at 0 stays at 0"

# A Task Scheduler box writes its own value.
click_box 240 4560  # Disable Windows Task Deletion
check "$(poll "REG_DWORD 0x1" reg_get "$TASKS" 'Task Deletion')" "REG_DWORD 0x1" "box checked"
click_box 240 4560
check "$(poll "REG_DWORD 0x0" reg_get "$TASKS" 'Task Deletion')" "REG_DWORD 0x0" "box unchecked"
e2e_done
