#!/usr/bin/env bash
# Writes that Windows refuses, on every page: the key's DACL denies value changes. Each
# refusal is reported, the control goes back to what it showed, and no value changes.
source "$(dirname "$0")/lib.sh"
e2e_init

BIN='SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\BitBucket'
TASKS='SOFTWARE\Policies\Microsoft\Windows\Task Scheduler5.0'
SYS='Software\Microsoft\Windows\CurrentVersion\Policies\System'
MAIN='Software\Microsoft\Internet Explorer\Main'
EXPLORER='Software\Microsoft\Windows\CurrentVersion\Policies\Explorer'
reg_add "HKLM\\$BIN" Percent REG_DWORD 10
reg_delete_key "HKLM\\$TASKS"
reg_add "HKLM\\$TASKS" 'Task Deletion' REG_DWORD 0
reg_delete_value "HKCU\\$SYS" DisableTaskmgr
reg_add "HKCU\\$MAIN" 'Start Page' REG_SZ 'http://before.test/'
reg_delete_value "HKCU\\$EXPLORER" NoBandCustomize

app_start

# Computer Miscellaneous: the recycle-bin percentage and a Task Scheduler box.
click_at 3405 1410  # the Misc picture
check "$(probe scroll 'Computer Miscellaneous')" 10 "the bar shows the stored percentage"
deny_changes HKLM "$BIN"
deny_changes HKLM "$TASKS"
before=$(reg_snapshot "HKLM\\$BIN"; reg_snapshot "HKLM\\$TASKS")
type_into $((1920 + 3547)) $((2040 + 1462)) 25
check "$(reg_get "HKLM\\$BIN" Percent)" "REG_DWORD 0xa" "Percent unchanged"
check "$(probe scroll 'Computer Miscellaneous')" 10 "the bar returns to the stored 10"
check "$(probe edit 'Computer Miscellaneous' 0)" 25 "the text keeps what was typed"
check "$(probe status)" "Not saved: Maximum Recycle Bin Space needs administrator rights" \
  "Percent refusal reported"
click_box 240 5640  # Disable Windows Task Execution
check "$(probe check 'Disable Windows Task Execution')" 0 "the box is unchecked again"
check "$(probe status)" "Not saved: Disable Windows Task Execution needs administrator rights" \
  "box refusal reported"
# Under it, once a change of the run was saved, where the run's backup is.
check "$(probe tip "Not saved: Disable Windows Task Execution needs administrator rights" | head -1)" \
  "Not saved: Disable Windows Task Execution needs administrator rights" \
  "the whole message is also the status line's tool tip"
after=$(reg_snapshot "HKLM\\$BIN"; reg_snapshot "HKLM\\$TASKS")
check "$after" "$before" "no value under the two keys changed"

# User Access.
click_at 847 2482
deny_changes HKCU "$SYS"
before=$(reg_snapshot "HKCU\\$SYS")
click_box 240 3240  # Disable Task Manager
check "$(probe check 'Disable Task Manager')" 0 "User Access box unchecked again"
check "$(probe status)" "Not saved: Disable Task Manager: access to the registry key was denied" \
  "User Access refusal reported"
check "$(reg_snapshot "HKCU\\$SYS")" "$before" "no User Access value changed"

# IE Settings: a "Set" button.
click_at 847 3637
deny_changes HKCU "$MAIN"
before=$(reg_snapshot "HKCU\\$MAIN")
type_into $((1920 + 620)) $((2040 + 622)) 'http://after.test/'
click_at $((1920 + 4507)) $((2040 + 607))
check "$(reg_get "HKCU\\$MAIN" 'Start Page')" "REG_SZ http://before.test/" "Start Page unchanged"
check "$(probe edit 'IE Settings' 0)" "http://after.test/" "the text keeps what was typed"
check "$(probe status)" "Not saved: Start Page: access to the registry key was denied" \
  "Set refusal reported"
check "$(reg_snapshot "HKCU\\$MAIN")" "$before" "no IE value changed"

# IE Control Panel.
click_at 3645 1410  # the Control Panel picture
deny_changes HKCU "$EXPLORER"
before=$(reg_snapshot "HKCU\\$EXPLORER")
click_box 4800 2520  # Disable Tool Bar Customizing
check "$(probe check 'Disable Tool Bar Customizing')" 0 "IE Control Panel box unchecked again"
check "$(probe status)" \
  "Not saved: Disable Tool Bar Customizing: access to the registry key was denied" \
  "IE Control Panel refusal reported"
check "$(reg_snapshot "HKCU\\$EXPLORER")" "$before" "no Explorer policy changed"
e2e_done
