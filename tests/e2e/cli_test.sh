#!/usr/bin/env bash
# The console program under Wine, on the real registry: export a profile, change values behind
# its back, check (exit 1), apply (exit 0), check (exit 0), undo, each read back with Wine's
# own reg; the same from cmd.exe with the output redirected to a file, read as UTF-8; rights
# missing for a machine-wide key (exit 4, nothing written); input it could not read back or
# nested too deep (exit 2, nothing written); nothing waits for input; and the program's
# manifest asks for its starter's rights.
source "$(dirname "$0")/lib.sh"
e2e_init

CLI="$(cd "$(dirname "$EXE")/../cli" && pwd)/marrowfen-cli.exe"
[ -x "$CLI" ] || { echo "  FAIL $E2E_NAME: $CLI missing"; exit 1; }
EXPLORER='SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer'
SYS='Software\Microsoft\Windows\CurrentVersion\Policies\System'
MAIN='Software\Microsoft\Internet Explorer\Main'
TITLE='Ünïcödé 日本語 ✓'

E2E_TMP=$(mktemp -d)
on_exit "exec 7>&-; rm -rf '$E2E_TMP'"
# Standard input for every run: a pipe held open by this script and never written to. A
# program that waited for input would hang on it (and `timeout` would end it with 124).
mkfifo "$E2E_TMP/stdin"
exec 7<>"$E2E_TMP/stdin"
WTMP=$(winepath -w "$E2E_TMP" 2>/dev/null)
WCLI=$(winepath -w "$CLI" 2>/dev/null)

# Runs the console program; its standard output goes to $E2E_TMP/out, its standard error to
# $E2E_TMP/err, and the exit status is printed.
cli() {
  local rc=0
  timeout 60 wine "$CLI" "$@" <"$E2E_TMP/stdin" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || rc=$?
  echo "$rc"
}
out() { tr -d '\r' <"$E2E_TMP/out"; }
err() { tr -d '\r' <"$E2E_TMP/err"; }
# The value's data as UTF-8, read from Wine's `reg export` (UTF-16LE): `reg query` prints
# characters outside the console's code page as '?'.
reg_text() {  # KEY NAME
  wreg export "$1" "$WTMP\\export.reg" /y </dev/null >/dev/null 2>&1 || { echo absent; return; }
  iconv -f UTF-16LE -t UTF-8 "$E2E_TMP/export.reg" | tr -d '\r' |
    sed -n "s/^\"$2\"=\"\(.*\)\"$/\1/p" | head -1
}

reg_delete_value "HKLM\\$EXPLORER" NoClose
reg_delete_value "HKCU\\$SYS" DisableTaskmgr
# The program asks to run with its starter's rights: a 32-bit program without that request
# would have Windows redirect its machine-wide writes to the user's VirtualStore.
check "$(probe manifest "$WCLI" | grep -o 'requestedExecutionLevel level="asInvoker"')" \
  'requestedExecutionLevel level="asInvoker"' "the program's manifest asks for its starter's rights"

check "$(cli set "ie.window-title=$TITLE")" 0 "set a non-Latin text"
check "$(reg_text "HKCU\\$MAIN" 'Window Title')" "$TITLE" "the text is stored as given"

# --- export, a change behind its back, check, apply, check, undo
check "$(cli export "$WTMP\\profile.json")" 0 "export a profile"
check "$(python3 -c 'import json,sys; d=json.load(open(sys.argv[1], encoding="utf-8")); print(d["marrowfen"], d["settings"]["ie.window-title"], d["settings"]["computer.disable-shutdown"])' \
  "$E2E_TMP/profile.json")" "1 $TITLE None" "the profile holds the text, and null for an absent value"

reg_add "HKLM\\$EXPLORER" NoClose REG_DWORD 1
reg_add "HKCU\\$SYS" DisableTaskmgr REG_DWORD 1
reg_add "HKCU\\$MAIN" 'Window Title' REG_SZ changed
check "$(cli check "$WTMP\\profile.json")" 1 "check finds the differences"
check "$(out)" "computer.disable-shutdown: is on; the profile has absent
user.disable-task-manager: is on; the profile has absent
ie.window-title: is \"changed\"; the profile has \"$TITLE\"" "one line per difference"

check "$(cli apply "$WTMP\\profile.json")" 0 "apply puts the profile back"
check "$(reg_get "HKLM\\$EXPLORER" NoClose)" absent "NoClose deleted again"
check "$(reg_get "HKCU\\$SYS" DisableTaskmgr)" absent "DisableTaskmgr deleted again"
check "$(reg_text "HKCU\\$MAIN" 'Window Title')" "$TITLE" "the text written back"
backup=$(out | sed -n 's/^Backup of the earlier values: //p')
check "$([ -n "$backup" ] && [ -f "$(winepath -u "$backup" 2>/dev/null)" ] && echo present)" present \
  "the run's backup is in the backup folder"
check "$(cli check "$WTMP\\profile.json")" 0 "check now finds nothing"

check "$(cli undo)" 0 "undo puts back the run before"
check "$(reg_get "HKLM\\$EXPLORER" NoClose)" "REG_DWORD 0x1" "NoClose as before the apply"
check "$(reg_get "HKCU\\$SYS" DisableTaskmgr)" "REG_DWORD 0x1" "DisableTaskmgr as before the apply"
check "$(reg_get "HKCU\\$MAIN" 'Window Title')" "REG_SZ changed" "the text as before the apply"

# --- the same from cmd.exe, each output redirected to a file and read as UTF-8
# cmd.exe gets one command line: Wine joins these words with blanks (the paths here hold
# none) and would escape any quote in a way cmd.exe does not read.
incmd() {  # ARGS...: prints the exit status
  local rc=0
  timeout 60 wine cmd /c "$WCLI" "$@" '>' "$WTMP\\cmd-out.txt" '2>' "$WTMP\\cmd-err.txt" \
    <"$E2E_TMP/stdin" >/dev/null 2>&1 || rc=$?
  echo "$rc"
}
cmd_out() { tr -d '\r' <"$E2E_TMP/cmd-out.txt"; }
check "$(incmd check "$WTMP\\profile.json")" 1 "cmd: check finds the differences"
check "$(cmd_out | grep -c ': is ')" 3 "cmd: three differences in the file"
check "$(cmd_out | grep -F "the profile has \"$TITLE\"")" \
  "ie.window-title: is \"changed\"; the profile has \"$TITLE\"" "cmd: the file is UTF-8"
check "$(grep -c $'\r$' "$E2E_TMP/cmd-out.txt")" 3 "cmd: lines end in CR LF"
check "$(incmd apply "$WTMP\\profile.json")" 0 "cmd: apply"
check "$(reg_get "HKLM\\$EXPLORER" NoClose)" absent "cmd: NoClose deleted again"
check "$(reg_text "HKCU\\$MAIN" 'Window Title')" "$TITLE" "cmd: the text written back"
check "$(incmd check "$WTMP\\profile.json")" 0 "cmd: check matches"
check "$(incmd get ie.window-title --json)" 0 "cmd: get --json"
check "$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1], encoding="utf-8"))["settings"][0]["value"])' \
  "$E2E_TMP/cmd-out.txt")" "$TITLE" "cmd: one JSON document, UTF-8"
check "$(incmd undo)" 0 "cmd: undo"
check "$(reg_get "HKLM\\$EXPLORER" NoClose)" "REG_DWORD 0x1" "cmd: NoClose as before"
check "$(incmd get no.such-id)" 2 "cmd: an unknown id is bad usage"
check "$(wc -c <"$E2E_TMP/cmd-out.txt")" 0 "cmd: nothing on standard output"
check "$(tr -d '\r' <"$E2E_TMP/cmd-err.txt" | head -1)" 'marrowfen-cli: unknown setting "no.such-id" (`marrowfen-cli list` shows every id)' \
  "cmd: the message on standard error"

# --- administrator rights missing for a machine-wide key: exit 4, nothing written
reg_delete_value "HKLM\\$EXPLORER" NoClose
reg_add "HKCU\\$SYS" DisableTaskmgr REG_DWORD 0
deny_changes HKLM "$EXPLORER"
check "$(cli set user.disable-task-manager=on computer.disable-shutdown=on)" 4 "rights missing: exit 4"
check "$(err | grep -c 'computer.disable-shutdown (HKEY_LOCAL_MACHINE')" 1 "the setting is named"
check "$(reg_get "HKLM\\$EXPLORER" NoClose)" absent "nothing written under HKLM"
check "$(reg_get "HKCU\\$SYS" DisableTaskmgr)" "REG_DWORD 0x0" "nor the user's value"

# --- input the programs could not read back, or nested far too deep: exit 2, nothing written,
# and never exit 0 for a run that did not finish
reg_add "HKCU\\$MAIN" 'Window Title' REG_SZ kept
mkdir -p "$E2E_TMP/User"
python3 - "$E2E_TMP" <<'PY'
import struct, sys
d = sys.argv[1]
u = lambda t: t.encode('utf-16-le')
open(d + '/long.json', 'w').write('{"marrowfen": 1, "settings": {"ie.window-title": "%s"}}' % ('x' * 40000))
open(d + '/deep.json', 'w').write('{"marrowfen": 1, "settings": {"ie.window-title": %s%s}}' % ('[' * 20000, ']' * 20000))
data = u('x' * 299999 + '\0')
open(d + '/User/Registry.pol', 'wb').write(b'PReg' + struct.pack('<I', 1) + u('[Software\\Microsoft\\Internet Explorer\\Main\0;Window Title\0;') + struct.pack('<I', 1) + u(';') + struct.pack('<I', len(data)) + u(';') + data + u(']'))
PY
check "$(cli apply "$WTMP\\long.json")" 2 "a 40,000-character text is refused"
check "$(err | grep -c 'takes a text of at most 32,768 characters')" 1 "saying how long a text may be"
check "$(cli apply "$WTMP\\User\\Registry.pol")" 2 "a 600,000-byte value of a policy file is refused"
check "$(err | grep -c 'Window Title is given 600,000 bytes')" 1 "naming the value and its size"
check "$(cli apply "$WTMP\\deep.json")" 2 "a profile nested 20,000 deep is refused"
check "$(err | grep -o 'deep.json:1:64: the JSON nests deeper than 16 levels')" \
  "deep.json:1:64: the JSON nests deeper than 16 levels" "with the place of the bracket too deep"
check "$(reg_get "HKCU\\$MAIN" 'Window Title')" "REG_SZ kept" "the value is as it was"

# --- the version of the resources, and the list
version=$(sed -n 's/^project(Marrowfen VERSION \([0-9.]*\).*/\1/p' "$MF_ROOT/CMakeLists.txt")
check "$(cli --version)" 0 "--version"
check "$(out)" "$version.0" "--version prints the resources' version"
check "$(cli list)" 0 "list"
check "$(out | wc -l)" "$(grep -c '^[a-z]' "$MF_ROOT/tests/tweaks/setting_ids.txt")" "a line per setting"
e2e_done
