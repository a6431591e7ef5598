#!/usr/bin/env bash
# What the window says about its settings: the tool tips with the explanations (a page's own
# tip first), the status line's hint after a change that takes effect at sign-in, the menu of
# a setting (copy its registry path, put back its value from before the run, from the mouse
# and from the keyboard), the note on a value that local Group Policy sets, no administrator
# marks where the process has the rights (as under
# Wine), and the hand-over start that an elevated copy makes, taken only with the live token
# of the copy that asked for it.
source "$(dirname "$0")/lib.sh"
e2e_init
E2E_TMP_HAND=$(mktemp)
on_exit "rm -f '$E2E_TMP_HAND'"

KEYS='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\Explorer'
reg_delete_value "$KEYS" NoWinKeys
on_exit "reg_delete_value '$KEYS' NoWinKeys"
reg_add "$KEYS" NoWinKeys REG_DWORD 0
RUN_ONCE='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer'
reg_delete_value "$RUN_ONCE" DisableLocalMachineRunOnce
on_exit "reg_delete_value '$RUN_ONCE' DisableLocalMachineRunOnce"

# The machine's local policy file sets DisableLocalMachineRunOnce, a value that current
# Windows reads (a record made by hand: "PReg", version 1, then [key;value;type;size;data]
# in UTF-16).
policy="$WINEPREFIX/drive_c/windows/system32/GroupPolicy/Machine"
mkdir -p "$policy"
on_exit "rm -f '$policy/Registry.pol'"
python3 - "$policy/Registry.pol" <<'PY'
import struct, sys
u = lambda t: t.encode('utf-16-le')
data = struct.pack('<I', 1)
record = (u('[') + u('SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\policies\\Explorer\0;') +
          u('DisableLocalMachineRunOnce\0;') + struct.pack('<I', 4) + u(';') +
          struct.pack('<I', len(data)) + u(';') + data + u(']'))
open(sys.argv[1], 'wb').write(b'PReg' + struct.pack('<I', 1) + record)
PY

app_start

# Tool tips: the texts of the string table, whatever the caption; a page's own tip stays first.
hotkeys_tip=$'Turns off the shortcuts that use the Windows key (Windows+E, Windows+R and the like).\nThis user. Takes effect at the next sign-in. Read by current Windows (10 and 11).'
check "$(poll "$hotkeys_tip" probe tip 'Disable Windows HotKeys')" "$hotkeys_tip" \
  "the explanation, scope and effect of a box without a tip of its own"
own='This Is For Everyone On This Machine'
shutdown_tip=$(probe tip 'Enable Shutdown on LogOn Screen')
check "$(head -1 <<<"$shutdown_tip")" "$own" "a page's own tool tip keeps its text, first"
check "$(grep -c 'Every user of this computer' <<<"$shutdown_tip")" 1 \
  "the own tip gains the scope after it"

policy_note='Managed by Group Policy: a change is put back at the next policy refresh.'
check "$(probe tip 'Disable Run Once List' | grep -c "^$policy_note\$")" 1 \
  "a value that local Group Policy sets carries the note"
check "$(probe tip 'Disable Windows HotKeys' | grep -c 'Group Policy')" 0 \
  "a value it does not set carries none"

# Under Wine the process is elevated: no shield, no restart button.
check "$(probe rect 'Restart as administrator' 2>/dev/null || echo none)" none \
  "no Restart as administrator button with the rights there"

# A change that takes effect at the next sign-in says so (under the first backup's news).
click_box 5280 720
check "$(reg_get "$KEYS" NoWinKeys)" "REG_DWORD 0x1" "the box was ticked"
hint='Takes effect at the next sign-in'
status_last_line() { probe status | tail -1; }
check "$(poll "$hint" status_last_line)" "$hint" "the status line's hint after the change"

# The menu from the mouse: Copy registry path.
path='HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Policies\Explorer\NoWinKeys'
probe clipboard clear
xdotool mousemove --window "$WIN" $(((1920 + 5280 + 400) / 15)) $(((2040 + 720 + 127) / 15)) click 3
sleep 0.8
xdotool key c
check "$(poll "$path" probe clipboard)" "$path" "Copy registry path puts the path on the clipboard"

# Restore previous value: the value from before the run, and the box shows it again.
xdotool mousemove --window "$WIN" $(((1920 + 5280 + 400) / 15)) $(((2040 + 720 + 127) / 15)) click 3
sleep 0.8
xdotool key r
check "$(poll "REG_DWORD 0x0" reg_get "$KEYS" NoWinKeys)" "REG_DWORD 0x0" \
  "Restore previous value puts back the value from before the run"
check "$(poll 0 probe check 'Disable Windows HotKeys')" 0 "the page shows the value put back"

# From the keyboard: Shift+F10 on the focused box.
probe clipboard clear
click_box 5280 720  # ticks it again and gives it the focus
xdotool key shift+F10
sleep 0.8
xdotool key c
check "$(poll "$path" probe clipboard)" "$path" "Shift+F10 opens the same menu"

# A change of the value that the policy file sets is saved, and the status line says that
# policy puts its own value back.
click_box 5280 1800
check "$(reg_get "$RUN_ONCE" DisableLocalMachineRunOnce)" "REG_DWORD 0x1" "the box was ticked"
policy_hint='Saved; local Group Policy puts its own value back at its next refresh'
check "$(poll "$policy_hint" status_last_line)" "$policy_hint" \
  "the status line after a change of a value that Group Policy sets"
keep_screenshot status-policy-96dpi
# The console program says the same of the same value, in text and in JSON.
CLI="$(cd "$(dirname "$EXE")/../cli" && pwd)/marrowfen-cli.exe"
cli_err=$(wine "$CLI" set computer.disable-run-once=off </dev/null 2>&1 >/dev/null | tr -d '\r')
check "$(grep -c 'warning: local Group Policy sets a value of the changes made' <<<"$cli_err")" 1 \
  "the console program warns that policy puts its own value back"
managed=$(wine "$CLI" set --json computer.disable-run-once=on </dev/null 2>/dev/null | tr -d '\r' |
  python3 -c 'import json, sys; print([c["managed_by_policy"] for c in json.load(sys.stdin)["changes"]])')
check "$managed" "[True]" "its JSON marks the change managed_by_policy"

# The hand-over argument opens a second window only with the live token of the copy that asked
# for it (here the probe, as "Restart as administrator" would): that copy takes over beside
# the running one. Typed by hand, with a token nobody holds, or used a second time, it only
# activates the running copy, as any other start does.
wine "$PROBE" handover FraCompMisc </dev/null >"$E2E_TMP_HAND" 2>/dev/null &
asker=$!
on_exit "kill $asker 2>/dev/null; wait $asker 2>/dev/null"
asked() { tr -d '\r' <"$E2E_TMP_HAND"; }
argument=""
for _ in $(seq 1 50); do
  argument=$(asked)
  [ -n "$argument" ] && break
  sleep 0.2
done
check "${argument%%:*}" "--marrowfen-hand-over=FraCompMisc" "the asking copy's argument"
wine "$EXE" "$argument" </dev/null >/dev/null 2>&1 &
taker=$!
check "$(poll 2 probe count MarrowfenMain Marrowfen)" 2 "the copy with the live token takes over"
kill "$taker" 2>/dev/null || true
wait "$taker" 2>/dev/null || true
check "$(poll 1 probe count MarrowfenMain Marrowfen)" 1 "back to one window"
for args in "$argument" "--marrowfen-hand-over=fraIECP" \
  "--marrowfen-hand-over=fraIECP:0123456789abcdef0123456789abcdef" \
  "--marrowfen-hand-over=fraNothing" "--marrowfen-hand-over=FraCompMisc extra" \
  "/marrowfen-hand-over=FraCompMisc"; do
  # shellcheck disable=SC2086
  wine "$EXE" $args </dev/null >/dev/null 2>&1 &
  other=$!
  check "$(wait_gone $other)" ended "a start with [${args:0:40}] hands over to the running copy"
done
check "$(probe count MarrowfenMain Marrowfen)" 1 "one window remains"

e2e_done
