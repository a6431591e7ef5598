#!/usr/bin/env bash
# The User Access and IE Settings pages, opened from the side panel and the tool strips:
# key creation, a box on each, and texts written by their "Set" buttons.
source "$(dirname "$0")/lib.sh"
e2e_init

SYS='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System'
NET='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\Network'
MAIN='HKCU\Software\Microsoft\Internet Explorer\Main'
EDITOR='HKCU\Software\Microsoft\Internet Explorer\Default HTML Editor\shell\edit\command'
reg_delete_key "$NET"
reg_delete_value "$SYS" DisableTaskmgr
reg_add "$SYS" DisableRegistryTools REG_SZ 1
reg_delete_value "$MAIN" FullScreen
reg_delete_key 'HKCU\Software\Microsoft\Internet Explorer\Default HTML Editor'
reg_add "$MAIN" ShowGoButton REG_SZ no

app_start

# User Access from the side panel's "Current User" label.
click_at 847 2482
check "$(probe visible 'User Access')" 1 "User Access shown from the side panel"
check "$(reg_key_exists "$NET")" yes "loading creates the Network policy key"
check "$(probe check 'Disable Registry Editing Tools')" 1 "string 1 checks the box"
check "$(reg_get "$SYS" DisableRegistryTools)" "REG_DWORD 0x1" "and is written back as DWORD 1"
click_box 240 3240  # Disable Task Manager
check "$(reg_get "$SYS" DisableTaskmgr)" "REG_DWORD 0x1" "Disable Task Manager writes 1"
# The tool strip's picture reloads the page: a value changed meanwhile shows up.
reg_add "$SYS" DisableTaskmgr REG_DWORD 0
click_at 2445 1405
check "$(probe check 'Disable Task Manager')" 0 "the Access picture reloads the page"

# IE Settings from the side panel's "IE" label, then from the tool strip's "Settings" label.
click_at 847 3637
check "$(probe visible 'IE Settings')" 1 "IE Settings shown from the side panel"
check "$(probe check 'Disable Go Button')" 1 "ShowGoButton no checks Disable Go Button"
click_at 1920 2040  # somewhere neutral
click_at 2452 1732
check "$(probe visible 'IE Settings')$(probe visible 'Internet Explorer')" 11 \
  "the tool strip's Settings label keeps the page"
click_box 120 2760  # Full Screen
check "$(reg_get "$MAIN" FullScreen)" "REG_SZ yes" "Full Screen writes the string yes"

type_into $((1920 + 620)) $((2040 + 622)) 'http://example.test/a b%20"q"'
click_at $((1920 + 4507)) $((2040 + 607))  # its Set button
check "$(reg_get "$MAIN" 'Start Page')" 'REG_SZ http://example.test/a b%20"q"' \
  "Set writes the start page as typed"
type_into $((1920 + 5420)) $((2040 + 622)) 'C:\Tools\editor.exe'
click_at $((1920 + 9547)) $((2040 + 607))  # the HTML editor's Set button
check "$(reg_get_default "$EDITOR")" 'REG_SZ C:\Tools\editor.exe' \
  "the HTML editor is the command key's default value"
check "$(probe status)" "Takes effect when the browser starts again" \
  "nothing was refused: the line says only when the last change takes effect"
e2e_done
