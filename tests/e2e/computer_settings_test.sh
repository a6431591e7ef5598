#!/usr/bin/env bash
# Start-up loads Computer Settings and writes back what it changed; clicks write exactly
# their values; a write that Windows refuses is undone on screen and reported.
source "$(dirname "$0")/lib.sh"
e2e_init

POL='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies'
WINLOGON='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Winlogon'
reg_delete_key "$POL\\system"
reg_delete_key "$POL\\Explorer"
reg_delete_value "$WINLOGON" SFCScan
reg_delete_value "$WINLOGON" ShutdownWithoutLogon
reg_delete_value 'HKLM\SYSTEM\CurrentControlSet\Control' 'Session Manager'
reg_add "$POL\\system" disablecad REG_DWORD 0
reg_add "$POL\\system" shutdownwithoutlogon REG_DWORD 0
reg_add "$WINLOGON" ShutdownWithoutLogon REG_SZ 1
reg_add "$POL\\Explorer" NoClose REG_SZ 1
reg_add "$POL\\Explorer" NoLogoff REG_DWORD 5

app_start
screenshot "$MF_ROOT/build/e2e-computer-settings.png"

# What start-up wrote back.
check "$(reg_get "$POL\\system" disablecad)" "REG_DWORD 0x0" "disablecad written back"
check "$(reg_get "$POL\\Explorer" NoClose)" "REG_DWORD 0x1" "string 1 rewritten as DWORD 1"
check "$(reg_get "$POL\\system" shutdownwithoutlogon)" "REG_DWORD 0x1" \
  "the Winlogon value's change writes the policy path"
check "$(reg_get "$POL\\Explorer" NoLogoff)" "REG_DWORD 0x5" "an unknown value is left alone"
check "$(probe check 'Disable Windows Shutdown')" 1 "Disable Windows Shutdown shown checked"
check "$(probe check 'Enable Ctrl+Alt+Del Screen At Start Up')" 1 "inverted box checked"
check "$(probe check 'Disable Windows LogOff')" 0 "DWORD 5 leaves the box"
check "$(probe visible 'Computer Settings')" 1 "Computer Settings visible"
check "$(probe visible 'Computer Miscellaneous')" 0 "Misc page hidden"

# Clicks.
click_box 240 3480  # Disable Windows LogOff
check "$(reg_get "$POL\\Explorer" NoLogoff)" "REG_DWORD 0x1" "click checks LogOff"
click_box 240 3480
check "$(reg_get "$POL\\Explorer" NoLogoff)" "REG_DWORD 0x0" "second click unchecks"
click_box 240 360  # Enable CheckDisk at Bootup
check "$(reg_get "$WINLOGON" SFCScan)" "REG_DWORD 0x1" "check disk: SFCScan"
check "$(reg_get 'HKLM\SYSTEM\CurrentControlSet\Control' 'Session Manager')" "REG_DWORD 0xa" \
  "check disk: the Session Manager value"

# The pointer leaves the box it clicked last, whose tool tip would cover the next one.
xdotool mousemove --window "$WIN" 4 4
sleep 0.5

# A refused write: the key denies value changes to everyone.
saved=$(probe getsddl HKLM 'SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer')
on_exit "probe setsddl HKLM 'SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer' '$saved'"
probe setsddl HKLM 'SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer' \
  'D:(D;;0x10006;;;WD)(A;;KA;;;WD)'
click_box 5280 1800  # Disable Run Once List
check "$(reg_get "$POL\\Explorer" DisableLocalMachineRunOnce)" "absent" "refused write stored nothing"
check "$(probe check 'Disable Run Once List')" 0 "the box is unchecked again"
check "$(probe status)" "Not saved: Disable Run Once List needs administrator rights" "status line"
probe setsddl HKLM 'SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer' "$saved"
click_box 5280 1800
check "$(reg_get "$POL\\Explorer" DisableLocalMachineRunOnce)" "REG_DWORD 0x1" "allowed again"
check "$(probe status)" "Takes effect at the next sign-in" \
  "a change that took effect replaces the refusal with when it takes effect"
e2e_done
