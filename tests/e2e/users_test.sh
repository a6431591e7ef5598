#!/usr/bin/env bash
# --user under Wine, on the real registry: the current user's hive is HKEY_USERS\<SID> too
# (found from `reg query HKU`), so a per-user setting set with --user <SID> is read back
# through both HKEY_USERS\<SID> and HKEY_CURRENT_USER; check compares that user's values;
# the run's backup names HKEY_USERS\<SID>; undo puts the value back. --user all, the user's
# name, a SID with no loaded hive, an unknown name and the default profile as far as Wine
# has them.
source "$(dirname "$0")/lib.sh"
e2e_init

CLI="$(cd "$(dirname "$EXE")/../cli" && pwd)/marrowfen-cli.exe"
[ -x "$CLI" ] || { echo "  FAIL $E2E_NAME: $CLI missing"; exit 1; }
SYS='Software\Microsoft\Windows\CurrentVersion\Policies\System'

E2E_TMP=$(mktemp -d)
on_exit "rm -rf '$E2E_TMP'"
WTMP=$(winepath -w "$E2E_TMP" 2>/dev/null)
cli() {
  local rc=0
  timeout 60 wine "$CLI" "$@" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" || rc=$?
  echo "$rc"
}
out() { tr -d '\r' <"$E2E_TMP/out"; }
err() { tr -d '\r' <"$E2E_TMP/err"; }

SID=$(wreg query HKU </dev/null 2>/dev/null | tr -d '\r' |
  sed -n 's/^HKEY_USERS\\\(S-1-5-21-[0-9-]*\)$/\1/p' | head -1)
check "${SID:0:9}" "S-1-5-21-" "the current user's hive is listed under HKEY_USERS"
HKU_SYS="HKU\\$SID\\$SYS"
reg_delete_value "HKCU\\$SYS" DisableTaskmgr
on_exit "reg_delete_value 'HKCU\\$SYS' DisableTaskmgr"

# --- set, read back through both roots, check, the backup, undo
check "$(cli set --user "$SID" user.disable-task-manager=on)" 0 "set --user SID"
check "$(reg_get "$HKU_SYS" DisableTaskmgr)" "REG_DWORD 0x1" "written under HKEY_USERS\\SID"
check "$(reg_get "HKCU\\$SYS" DisableTaskmgr)" "REG_DWORD 0x1" "seen through HKEY_CURRENT_USER"
check "$(out | grep -c "HKEY_USERS\\\\$SID\\\\$(printf '%s' "$SYS" | sed 's/\\/\\\\/g')\\\\DisableTaskmgr")" 1 \
  "the change names the value under HKEY_USERS\\SID"
backup=$(out | sed -n 's/^Backup of the earlier values: //p')
unix_backup=$(winepath -u "$backup" 2>/dev/null)
check "$(iconv -f UTF-16LE -t UTF-8 "$unix_backup" 2>/dev/null | tr -d '\r' | grep -c "^\[HKEY_USERS\\\\$SID\\\\")" 1 \
  "the backup names the user's key under HKEY_USERS"

printf '{"marrowfen": 1, "settings": {"user.disable-task-manager": "on"}}' >"$E2E_TMP/p.json"
check "$(cli check --user "$SID" "$WTMP\\p.json")" 0 "check --user SID: the value matches"
check "$(cli get --user "$SID" --json user.disable-task-manager >/dev/null; out |
  python3 -c 'import json,sys; d=json.load(sys.stdin); s=d["settings"][0]; print(s["state"], s["hive"])')" \
  "on HKEY_USERS\\$SID" "get --user SID --json: the user's state and hive"
reg_add "HKCU\\$SYS" DisableTaskmgr REG_DWORD 0
check "$(cli check --user "$SID" "$WTMP\\p.json")" 1 "a change through HKEY_CURRENT_USER is one of that user's"
reg_add "HKCU\\$SYS" DisableTaskmgr REG_DWORD 1

check "$(cli undo)" 0 "undo of the --user run"
check "$(reg_get "$HKU_SYS" DisableTaskmgr)" absent "undone under HKEY_USERS\\SID"
check "$(reg_get "HKCU\\$SYS" DisableTaskmgr)" absent "undone as HKEY_CURRENT_USER sees it"

# --- all: every person's loaded hive, here the one user's
check "$(cli set --user all user.disable-task-manager=on)" 0 "set --user all"
check "$(reg_get "HKCU\\$SYS" DisableTaskmgr)" "REG_DWORD 0x1" "--user all reached the user"
check "$(cli undo)" 0 "undo of the --user all run"
check "$(reg_get "HKCU\\$SYS" DisableTaskmgr)" absent "--user all undone"

# --- the user's name, as LookupAccountNameW finds it
name=$(cli get --user "$SID" --json user.disable-task-manager >/dev/null; out |
  python3 -c 'import json,sys; print(json.load(sys.stdin)["settings"][0]["user"])')
short=${name##*\\}
check "$(cli get --user "$short" user.disable-task-manager)" 0 "get --user NAME ($short)"
check "$(cli get --user "$name" user.disable-task-manager)" 0 "get --user DOMAIN\\NAME ($name)"

# --- refusals: nothing written
check "$(cli set --user S-1-5-21-1-2-3-4242 user.disable-task-manager=on)" 2 \
  "a SID whose hive is not loaded"
check "$(err | grep -c 'not signed in')" 1 "the message says the user is not signed in"
check "$(cli set --user no-such-user-here user.disable-task-manager=on)" 2 "an unknown name"
check "$(err | grep -c 'no account of that name')" 1 "the message says there is no such account"
rc=$(cli set --user default user.disable-task-manager=on)
# Wine's prefix has no default profile's hive file to load: an error, never a silent skip.
case "$rc" in 0 | 3 | 4) ok=yes ;; *) ok="exit $rc" ;; esac
check "$ok" yes "--user default loads the default profile's hive or says why not"
if [ "$rc" != 0 ]; then
  check "$(err | grep -c "default profile's hive could not be loaded")" 1 "the hive's fault is said"
else
  check "$(cli undo)" 0 "undo of the default profile's run"
fi
check "$(reg_key_exists 'HKU\Marrowfen.DefaultProfile')" no "no hive is left loaded"
check "$(reg_get "HKCU\\$SYS" DisableTaskmgr)" absent "the refused runs wrote nothing"

e2e_done
