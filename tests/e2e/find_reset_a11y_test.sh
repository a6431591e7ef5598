#!/usr/bin/env bash
# Finding a setting, going back to Windows' defaults and what assistive technology reads:
# Ctrl+F, part of a caption of a hidden page and Enter show that page with the setting's box
# focused; F3 the next one found; Escape gives the focus back. "Restore Windows default" of
# one setting and "Restore Windows defaults on this page..." (after its confirmation) give the
# values a clean Windows has, read back with Wine's reg, and Ctrl+Z brings back what was there.
# The console program's find, reset --dry-run and reset with their exit codes. Every visible
# control of the five pages, the find box and About has a name and a role through Microsoft
# Active Accessibility, the check boxes and text boxes named by the pages' captions.
source "$(dirname "$0")/lib.sh"
e2e_init

CLI="$(cd "$(dirname "$EXE")/../cli" && pwd)/marrowfen-cli.exe"
[ -x "$CLI" ] || { echo "  FAIL $E2E_NAME: $CLI missing"; exit 1; }
EXPLORER='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer'
WINLOGON='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Winlogon'
SYS='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System'
UEXPLORER='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\Explorer'
CMD='HKCU\Software\Policies\Microsoft\Windows\System'
FIND='Find a setting'
ABOUT='About Marrowfen 0.3'
E2E_TMP=$(mktemp -d)
on_exit "rm -rf '$E2E_TMP'"

cli() {
  local rc=0
  timeout 60 wine "$CLI" "$@" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" || rc=$?
  echo "$rc"
}
out() { tr -d '\r' <"$E2E_TMP/out"; }

# --- the console program
reg_add "$EXPLORER" NoClose REG_DWORD 1
reg_add "$WINLOGON" PasswordExpiryWarning REG_DWORD 3
check "$(cli find task manager)" 0 "find: found"
check "$(out | head -1 | cut -d' ' -f1)" user.disable-task-manager "find: the best match first"
check "$(cli list --find 'TÂSK manager')" 0 "list --find: accents and case ignored"
check "$(out | head -1 | cut -d' ' -f1)" user.disable-task-manager "list --find: the same match"
check "$(cli find xyzzy)" 1 "find: nothing found exits 1"
check "$(cli reset --dry-run computer.disable-shutdown)" 0 "reset --dry-run"
check "$(out | grep -c 'computer.disable-shutdown .*NoClose: REG_DWORD 0x00000001 (1) -> absent')" 1 \
  "the dry run lists the change"
check "$(reg_get "$EXPLORER" NoClose)" "REG_DWORD 0x1" "a dry run changes nothing"
check "$(cli reset computer.password-expiry-warning)" 2 "no reset where the default is not known"
# 3010 (AutoRestartShell takes effect after a restart), as the shell sees it: modulo 256.
check "$(cli reset computer.disable-shutdown computer.auto-restart-shell)" 194 "reset"
check "$(reg_get "$EXPLORER" NoClose)" absent "reset removed the policy"
check "$(reg_get "$WINLOGON" AutoRestartShell)" "REG_DWORD 0x1" "reset wrote what Windows writes"
check "$(cli undo)" 194 "undo of the reset"
check "$(reg_get "$EXPLORER" NoClose)" "REG_DWORD 0x1" "undo brought the policy back"
check "$(reg_get "$WINLOGON" PasswordExpiryWarning)" "REG_DWORD 0x3" "a setting of unknown default stays"

# --- the window
app_start
find_open() { [ -n "$(xdotool search --onlyvisible --name "^$FIND\$" 2>/dev/null | head -1)" ] && echo yes; }
focused() { probe focused Marrowfen | cut -d'|' -f1,2; }
# The find box needs the settings' texts, read after the first paint: Ctrl+F until it opens.
for _ in $(seq 1 20); do
  xdotool key ctrl+f
  [ "$(poll yes find_open)" = yes ] && break
done
check "$(find_open)" yes "Ctrl+F opens the find box"
check "$(probe focused "$FIND" | cut -d'|' -f1)" Edit "the find box's text has the focus"
xdotool type --delay 30 "task manager"
sleep 0.5
xdotool key Return
check "$(poll 1 probe visible 'User Access')" 1 "Enter shows the hidden page of the setting found"
check "$(poll 'Button|Disable Task Manager' focused)" 'Button|Disable Task Manager' \
  "with the setting's box focused"
check "$(poll "" find_open)" "" "and the find box closed"
keep_screenshot find-shown

# A list item of another page, found by its value's name; Escape gives the focus back.
xdotool key ctrl+f
check "$(poll yes find_open)" yes "Ctrl+F again"
xdotool key ctrl+a
xdotool type --delay 30 "btn_back"
sleep 0.5
xdotool key Return
check "$(poll 1 probe visible 'IE Control Panel')" 1 "a list item's page"
check "$(poll 'SysListView32|' focused)" 'SysListView32|' "the list has the focus"
xdotool key ctrl+f
check "$(poll yes find_open)" yes "the find box opens"
xdotool key Escape
check "$(poll "" find_open)" "" "Escape closes the find box"
check "$(poll 'SysListView32|' focused)" 'SysListView32|' "and gives the focus back"

# F3: the next of the last search's settings.
xdotool key ctrl+f
check "$(poll yes find_open)" yes "the find box opens once more"
xdotool key ctrl+a
xdotool type --delay 30 "disable windows task"
sleep 0.5
xdotool key Return
check "$(poll 'Button|Disable Windows Task Deletion' focused)" 'Button|Disable Windows Task Deletion' \
  "the first found"
xdotool key F3
check "$(poll 'Button|Disable Windows Task Creation' focused)" 'Button|Disable Windows Task Creation' \
  "F3 shows the next"

# --- Restore Windows default of one setting, from its menu; Ctrl+Z brings it back.
menu_open() { [ "$(probe popup)" != none ] && echo yes; }
xdotool key ctrl+f
check "$(poll yes find_open)" yes "the find box for the shutdown box"
xdotool key ctrl+a
xdotool type --delay 30 "disable windows shutdown"
sleep 0.5
xdotool key Return
check "$(poll 'Button|Disable Windows Shutdown' focused)" 'Button|Disable Windows Shutdown' \
  "the shutdown box focused"
check "$(probe check 'Disable Windows Shutdown')" 1 "checked, as NoClose is 1"
xdotool key shift+F10
check "$(poll yes menu_open)" yes "the setting's menu"
xdotool key w
check "$(poll absent reg_get "$EXPLORER" NoClose)" absent "Restore Windows default removed NoClose"
check "$(poll 0 probe check 'Disable Windows Shutdown')" 0 "the box shows it"
check "$(probe status | cut -d';' -f1)" "Restored the Windows default of Disable Windows Shutdown" \
  "the status line"
xdotool key ctrl+z
check "$(poll "REG_DWORD 0x1" reg_get "$EXPLORER" NoClose)" "REG_DWORD 0x1" "Ctrl+Z brought it back"

# --- Restore Windows defaults on this page, after its confirmation; Ctrl+Z.
reg_add "$SYS" DisableTaskmgr REG_DWORD 1
reg_add "$UEXPLORER" NoFolderOptions REG_DWORD 1
reg_add "$CMD" DisableCMD REG_DWORD 0
xdotool key ctrl+f
check "$(poll yes find_open)" yes "the find box for the User Access page"
xdotool key ctrl+a
xdotool type --delay 30 "folder options"
sleep 0.5
xdotool key Return
check "$(poll 1 probe visible 'User Access')" 1 "User Access shown"
xdotool key alt+space
check "$(poll yes menu_open)" yes "the window menu"
xdotool key w
confirm=$(wait_window '^Restore Windows defaults$' 20)
check "$([ -n "$confirm" ] && echo yes)" yes "the confirmation"
probe a11y 'Restore Windows defaults' >"$E2E_TMP/confirm"
for line in 'Disable Task Manager: checked → not configured' \
  'Disable Folder Options: checked → not configured' \
  'Disable Command Prompt: unchecked → not configured'; do
  check "$(grep -c "$line" "$E2E_TMP/confirm")" 1 "the confirmation lists: $line"
done
check "$(reg_get "$SYS" DisableTaskmgr)" "REG_DWORD 0x1" "nothing changed before the answer"
xdotool key Return
check "$(poll absent reg_get "$SYS" DisableTaskmgr)" absent "the page's reset removed DisableTaskmgr"
check "$(reg_get "$UEXPLORER" NoFolderOptions)" absent "and NoFolderOptions"
check "$(reg_get "$CMD" DisableCMD)" absent "and DisableCMD, whose box could not make it absent"
check "$(poll 0 probe check 'Disable Task Manager')" 0 "the page shows it"
cli undo --list --json >/dev/null
newest='import json, sys; r = json.load(sys.stdin)["runs"][0]; print(r["kind"], "user.disable-command-prompt" in r["settings"])'
check "$(out | python3 -c "$newest")" "reset True" "the page's reset is a run of its own in the run log"
xdotool key ctrl+z
check "$(poll "REG_DWORD 0x1" reg_get "$SYS" DisableTaskmgr)" "REG_DWORD 0x1" "Ctrl+Z: DisableTaskmgr"
check "$(reg_get "$CMD" DisableCMD)" "REG_DWORD 0x0" "Ctrl+Z: DisableCMD"

# --- what assistive technology reads: every page, the find box, About.
cli list --json >/dev/null
cp "$E2E_TMP/out" "$E2E_TMP/settings.json"
no_names() { awk -F'|' '$3 == "" || $2 == "-1"' "$1" | wc -l; }
for page in 'Computer Settings' 'Computer Miscellaneous' 'User Access' 'IE Settings' \
  'IE Control Panel'; do
  xdotool key ctrl+Tab
  while [ "$(poll 1 probe visible "$page")" != 1 ]; do xdotool key ctrl+Tab; done
  probe a11y Marrowfen >"$E2E_TMP/a11y"
  check "$(no_names "$E2E_TMP/a11y")" 0 "$page: every control has a name and a role"
  # The check boxes are check buttons (44) named by their captions, the text boxes texts (42)
  # named by their settings; the page's tab (37) is selected (2) and the status line is a text.
  python3 - "$E2E_TMP/settings.json" "$page" "$E2E_TMP/a11y" >"$E2E_TMP/missing" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1], encoding="utf-8"))["settings"]
lines = [l.rstrip("\n").split("|") for l in open(sys.argv[3], encoding="utf-8")]
read = {(l[1], l[2].rstrip(":")) for l in lines if len(l) >= 3}
for s in settings:
    if s["page"] != sys.argv[2] or s["id"].startswith("iecp.button."):
        continue
    role = "44" if s["kind"] == "toggle" else "42"
    if (role, s["caption"]) not in read:
        print(s["id"], role, s["caption"])
selected = [l[2] for l in lines
            if len(l) >= 4 and l[0] == "MarrowfenNavItem" and l[1] == "37" and int(l[3]) & 2]
if len(selected) != 2 or selected[1] != sys.argv[2]:
    print("selected tabs", selected)
if not any(l[0] == "Static" and l[1] == "41" and l[4] == "Status line" for l in lines):
    print("no status line")
PY
  check "$(cat "$E2E_TMP/missing")" "" "$page: the captions read as the page shows them"
done
xdotool key ctrl+f
check "$(poll yes find_open)" yes "the find box for its own reading"
probe a11y "$FIND" >"$E2E_TMP/find"
check "$(no_names "$E2E_TMP/find")" 0 "the find box: every control has a name and a role"
check "$(grep -c '^Edit|42|Find a setting|' "$E2E_TMP/find")" 1 "the find box's text is named"
check "$(grep -c '^ListBox|33|Settings found|' "$E2E_TMP/find")" 1 "its list is named"
xdotool key Escape
click_at 847 4687  # About
about=$(wait_window "^$ABOUT\$" 20)
check "$([ -n "$about" ] && echo yes)" yes "About opens"
probe a11y "$ABOUT" >"$E2E_TMP/about"
check "$(no_names "$E2E_TMP/about")" 0 "About: every control has a name and a role"
e2e_done
