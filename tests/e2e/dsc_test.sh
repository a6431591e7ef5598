#!/usr/bin/env bash
# The console program as the resource of Windows' configuration engine (DSC), under Wine on
# the real registry: dsc get, dsc test (writes nothing), dsc set, dsc test again and undo,
# each with its instance on standard input; every value read back with Wine's own reg. The
# lines each prints are checked for what the engine's published result schemas require of
# them (DSC 3.1, written here as facts):
#   get: one line, the actual state: a JSON object;
#   test: the actual state, an object whose "_inDesiredState" is a boolean, then the
#     differing properties: an array of texts;
#   set: the state after, an object, then the changed properties: an array of texts.
# No dsc.exe runs here: the engine is not built for Wine.
source "$(dirname "$0")/lib.sh"
e2e_init

CLI="$(cd "$(dirname "$EXE")/../cli" && pwd)/marrowfen-cli.exe"
[ -x "$CLI" ] || { echo "  FAIL $E2E_NAME: $CLI missing"; exit 1; }
check "$(cmp -s "$(dirname "$CLI")/marrowfen.dsc.resource.json" \
  "$MF_ROOT/src/cli/marrowfen.dsc.resource.json" && echo same)" same \
  "the resource manifest lies beside the console program"

EXPLORER='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer'
SYS='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System'
MAIN='HKCU\Software\Microsoft\Internet Explorer\Main'
BIN='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\BitBucket'

E2E_TMP=$(mktemp -d)
on_exit "rm -rf '$E2E_TMP'"
start_page=$(reg_get "$MAIN" 'Start Page')
if [ "$start_page" != absent ]; then
  on_exit "reg_add '$MAIN' 'Start Page' '${start_page%% *}' '${start_page#* }'"
fi
reg_delete_value "$EXPLORER" NoClose
reg_delete_value "$SYS" DisableTaskmgr
reg_delete_value "$MAIN" 'Start Page'
reg_delete_value "$BIN" Percent

# dsc OPERATION INSTANCE: the instance on standard input; standard output to $E2E_TMP/out,
# standard error to $E2E_TMP/err; prints the exit status.
dsc() {
  local rc=0
  printf '%s' "$2" >"$E2E_TMP/in"
  timeout 60 wine "$CLI" dsc "$1" <"$E2E_TMP/in" >"$E2E_TMP/out" 2>"$E2E_TMP/err" || rc=$?
  echo "$rc"
}
# Python over the lines printed, each parsed as JSON: `lines` in EXPRESSION.
lines() {
  python3 - "$E2E_TMP/out" "$1" <<'PY'
import json, sys
raw = open(sys.argv[1], encoding="utf-8").read()
lines = [json.loads(line) for line in raw.replace("\r\n", "\n").split("\n") if line]
print(eval(sys.argv[2]))
PY
}
values() {
  echo "$(reg_get "$EXPLORER" NoClose)|$(reg_get "$SYS" DisableTaskmgr)|$(reg_get "$MAIN" 'Start Page')|$(reg_get "$BIN" Percent)"
}
runs() { { find "$WINEPREFIX/drive_c" -name 'run-*.reg' 2>/dev/null || true; } | wc -l; }
snapshot() { for key in "$EXPLORER" "$SYS" "$MAIN" "$BIN"; do reg_snapshot "$key"; done; }

WANTED='{"computer.disable-shutdown": "on", "user.disable-task-manager": true,
  "ie.start-page": "https://example.org/", "misc.recycle-bin-size": 7}'
IDS='["computer.disable-shutdown", "user.disable-task-manager", "ie.start-page", "misc.recycle-bin-size"]'

# --- get
check "$(dsc get "$WANTED")" 0 "dsc get"
check "$(lines 'len(lines), isinstance(lines[0], dict)')" "(1, True)" \
  "get prints one line, the actual state: an object"
check "$(lines 'lines[0]')" "{'computer.disable-shutdown': None, 'user.disable-task-manager': None, 'ie.start-page': None, 'misc.recycle-bin-size': None}" \
  "get shows the settings named, absent as null"

# --- test: nothing written
before=$(snapshot)
runs_before=$(runs)
check "$(dsc test "$WANTED")" 0 "dsc test"
check "$(lines 'len(lines), isinstance(lines[0], dict), type(lines[0]["_inDesiredState"]).__name__, all(isinstance(p, str) for p in lines[1])')" \
  "(2, True, 'bool', True)" "test prints the actual state with _inDesiredState, then the differing properties"
check "$(lines 'lines[0]["_inDesiredState"], lines[1]')" "(False, $(python3 -c "import json,sys; print(json.loads(sys.argv[1]))" "$IDS"))" \
  "not in the desired state: every setting differs"
check "$(snapshot)" "$before" "test writes nothing"
check "$(runs)" "$runs_before" "test records no run"

# --- set
check "$(dsc set "$WANTED")" 0 "dsc set"
check "$(values)" "REG_DWORD 0x1|REG_DWORD 0x1|REG_SZ https://example.org/|REG_DWORD 0x7" \
  "set wrote every value"
check "$(lines 'len(lines), isinstance(lines[0], dict), all(isinstance(p, str) for p in lines[1])')" \
  "(2, True, True)" "set prints the state after, then the changed properties"
check "$(lines 'lines[0]')" "{'computer.disable-shutdown': 'on', 'user.disable-task-manager': 'on', 'ie.start-page': 'https://example.org/', 'misc.recycle-bin-size': 7}" \
  "the state after is the one asked for, read back"
check "$(lines 'lines[1]')" "$(python3 -c "import json,sys; print(json.loads(sys.argv[1]))" "$IDS")" \
  "every setting changed"
check "$(runs)" "$((runs_before + 1))" "set is a run with its backup"

# --- test again
check "$(dsc test "$WANTED")" 0 "dsc test after set"
check "$(lines 'lines[0]["_inDesiredState"], lines[1]')" "(True, [])" "in the desired state"

# --- set is undone like any run
rc=0
timeout 60 wine "$CLI" undo </dev/null >/dev/null 2>&1 || rc=$?
check "$rc" 0 "marrowfen-cli undo"
check "$(values)" "absent|absent|absent|absent" "undo put back what set changed"

# --- export and a refused instance
check "$(dsc export '')" 0 "dsc export"
check "$(lines 'len(lines), len(lines[0]) > 100, lines[0]["computer.disable-shutdown"]')" \
  "(1, True, None)" "export prints one instance of every setting"
before=$(snapshot)
check "$(dsc set '{"computer.disable-shutdown": "on", "user.disable-task-manager": "other"}')" 2 \
  "a state a setting cannot take: exit 2"
check "$(wc -c <"$E2E_TMP/out")" 0 "nothing on standard output"
check "$(snapshot)" "$before" "nothing changed"
e2e_done
