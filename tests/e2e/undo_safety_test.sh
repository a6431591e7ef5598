#!/usr/bin/env bash
# The run log and its backups under Wine, with the console program: apply and undo killed with
# SIGKILL at random moments, each followed by `undo` (again while it is cut off), must give back
# exactly the state before the apply; twelve runs in a row and a time-zone change, then `undo`
# reverts the newest; a backup planted in the user's folder is never taken by an administrator's
# run; a store that is a Unix symbolic link (what Wine shows for a link), a plain file named
# Backups, a store others may write, and exports through links are refused, and nothing outside
# Marrowfen's folders changes. (Under Wine every process is an administrator's.)
source "$(dirname "$0")/lib.sh"
e2e_init

CLI="$(cd "$(dirname "$EXE")/../cli" && pwd)/marrowfen-cli.exe"
[ -x "$CLI" ] || { echo "  FAIL $E2E_NAME: $CLI missing"; exit 1; }
E2E_TMP=$(mktemp -d)
on_exit "rm -rf '$E2E_TMP'"
WTMP=$(winepath -w "$E2E_TMP" 2>/dev/null)
DRIVE_C="$WINEPREFIX/drive_c"
MARROWFEN="$DRIVE_C/ProgramData/Marrowfen"
WIN_USER=$(ls "$DRIVE_C/users" | grep -vx Public | head -1)
USER_BACKUPS="$DRIVE_C/users/$WIN_USER/AppData/Local/Marrowfen/Backups"
OUTSIDE="$E2E_TMP/outside"
mkdir -p "$OUTSIDE"
EXPLORER='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer'
SYS='HKCU\Software\Microsoft\Windows\CurrentVersion\Policies\System'

cli() {  # ARGS...: prints the exit status; output in $E2E_TMP/out and err
  local rc=0
  timeout 60 wine "$CLI" "$@" </dev/null >"$E2E_TMP/out" 2>"$E2E_TMP/err" || rc=$?
  echo "$rc"
}
# Done: 0, or 3010 (a change takes effect after a restart), which a shell sees as 194.
done_rc() { case "$1" in 0 | 194) echo done ;; *) echo "exit $1" ;; esac; }
err() { tr -d '\r' <"$E2E_TMP/err"; }
err_line() { err | sed -n 1p; }
# Every value of every setting, as a .reg file, to compare states.
state() {
  timeout 60 wine "$CLI" export "$WTMP\\state.reg" </dev/null >/dev/null 2>&1
  iconv -f UTF-16LE -t UTF-8 "$E2E_TMP/state.reg" | tr -d '\r'
}
outside() { find "$OUTSIDE" -mindepth 1 | sort | tr '\n' ' '; }

# A clean run log, and the store's own folder found from the program.
rm -rf "$MARROWFEN" "$USER_BACKUPS"
cli undo --list --json >/dev/null
STORE_WIN=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1], encoding="utf-8"))["store"])' "$E2E_TMP/out")
STORE=$(winepath -u "$STORE_WIN" 2>/dev/null)
check "${STORE_WIN%\\*}" 'C:\ProgramData\Marrowfen\Backups' "an administrator's runs are kept under ProgramData"

# The state before, and a profile that changes every setting it can.
reg_delete_value "$EXPLORER" NoClose
cli export "$WTMP\\before.json" >/dev/null
python3 - "$E2E_TMP/before.json" "$E2E_TMP/flip.json" <<'EOF'
import json, sys
settings = json.load(open(sys.argv[1], encoding="utf-8"))["settings"]
flip = {}
for key, value in settings.items():
    if key == "misc.recycle-bin-size": flip[key] = 42 if value != 42 else 7
    elif value == "on": flip[key] = "off"
    elif value in ("off", None): flip[key] = "on"
    else: flip[key] = "flipped " + key
flip.pop("misc.disable-dhcp", None)  # writes under the adapter's key, if any
json.dump({"marrowfen": 1, "settings": flip}, open(sys.argv[2], "w", encoding="utf-8"))
EOF
BEFORE=$(state)
check "$(done_rc "$(cli apply "$WTMP\\flip.json")")" done "the whole profile applies"
changed=$(state)
check "$([ "$changed" != "$BEFORE" ] && echo changed)" changed "the profile changes the state"
start=$(date +%s%N)
check "$(done_rc "$(cli undo)")" done "undo"
took=$((($(date +%s%N) - start) / 1000000))
check "$(state)" "$BEFORE" "undo gives back the state before the apply"

# --- killed at random moments: apply, then undo (each followed by undo until one ends)
runs_in_store() { ls "$STORE" 2>/dev/null | grep -c '^run-' || true; }
# Starts the program and kills it: on odd tries after 0 to MAX_MS ms, on even ones 0 to 20 ms
# after its run's file appeared (while it writes the registry).
killed_run() {  # TRY MAX_MS ARGS...
  local try=$1 max=$2 pid before n
  shift 2
  before=$(runs_in_store)
  wine "$CLI" "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
  if [ $((try % 2)) = 0 ]; then
    for n in $(seq 1 500); do
      [ "$(runs_in_store)" -gt "$before" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.01
    done
    max=20
  fi
  sleep "$(awk -v r="$RANDOM" -v m="$max" 'BEGIN { printf "%.3f", (r % (m + 1)) / 1000 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
undo_until_done() {
  local rc tries=0
  while :; do
    rc=$(cli undo)
    tries=$((tries + 1))
    [ "$(done_rc "$rc")" = done ] || [ "$rc" = 2 ] || [ "$tries" -ge 3 ] && break
  done
  echo "$rc"
}
# Undo until one ends; the state must then be the one before the apply. Counts the undos that
# found work (a killed run had changed values, or a killed undo was finished).
undo_and_check() {  # WHAT WAS KILLED
  local rc
  rc=$(undo_until_done)
  check "$([ "$(done_rc "$rc")" = done ] || [ "$rc" = 2 ] && echo ended)" ended \
    "undo after $1: $(err_line)"
  [ "$(done_rc "$rc")" = done ] && finished=$((finished + 1))
  check "$(state)" "$BEFORE" "the state before the apply, after $1"
}
# A run killed before it changed anything leaves nothing to undo (exit 2); the kills land
# across the whole run, and some must find work for the next undo.
window=$((took + 100))
finished=0
for i in $(seq 1 15); do
  killed_run "$i" "$window" apply "$WTMP\\flip.json"
  undo_and_check "apply killed ($i)"
done
check "$([ "$finished" -gt 0 ] && echo some)" some "some killed applies had changed values ($finished)"
finished=0
for i in $(seq 1 15); do
  check "$(done_rc "$(cli apply "$WTMP\\flip.json")")" done "apply before a killed undo ($i)"
  killed_run "$i" "$window" undo
  undo_and_check "undo killed ($i)"
done
check "$([ "$finished" -gt 0 ] && echo some)" some "some killed undos were finished by the next ($finished)"
check "$(ls "$STORE" | grep -c '^~mf-' || true)" 0 "no temporary file stays in the store"

# --- twelve runs in a row, then local time going back a day: undo reverts the newest
reg_delete_value "$SYS" DisableTaskmgr
for i in $(seq 1 12); do
  [ $((i % 2)) = 1 ] && value=on || value=off
  check "$(TZ=Pacific/Kiritimati cli set "user.disable-task-manager=$value")" 0 "run $i of twelve"
done
check "$(reg_get "$SYS" DisableTaskmgr)" "REG_DWORD 0x0" "the twelfth run's value"
check "$(TZ=Pacific/Pago_Pago cli set computer.disable-shutdown=on)" 0 "a run 25 hours behind in local time"
check "$(cli undo)" 0 "undo"
check "$(reg_get "$EXPLORER" NoClose)" absent "undo reverted the newest run, not an earlier one"
check "$(reg_get "$SYS" DisableTaskmgr)" "REG_DWORD 0x0" "and left the twelfth"
check "$(cli undo)" 0 "a second undo"
check "$(reg_get "$SYS" DisableTaskmgr)" "REG_DWORD 0x1" "went one run further back, to the eleventh"
check "$(cli undo --list)" 0 "undo --list"
newest=$(tr -d '\r' <"$E2E_TMP/out" | sed -n 1p)
number=${newest%% *}
check "$(echo "$newest" | grep -cE "^$number  [0-9T:Z-]+  undo of run $((number - 3))  finished, in effect  1 values: user.disable-task-manager\$")" 1 \
  "the list starts with the newest run, the second undo: $newest"

# --- a backup planted where the user's own programs can write is never taken
mkdir -p "$USER_BACKUPS"
printf '\xff\xfe' >"$USER_BACKUPS/9999-12-31-235959.reg"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"NoClose"=dword:00000001\r\n' \
  'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer' |
  iconv -f UTF-8 -t UTF-16LE >>"$USER_BACKUPS/9999-12-31-235959.reg"
cp "$USER_BACKUPS/9999-12-31-235959.reg" "$USER_BACKUPS/run-999999.reg"
check "$(cli undo)" 0 "undo"
check "$(reg_get "$EXPLORER" NoClose)" absent "the planted backup was not applied"

# --- links, a file in a folder's place, a store others may write: refused, nothing outside
refused() {  # WHAT SETUP UNDO-SETUP
  eval "$2"
  check "$(cli set computer.disable-shutdown=on)" 3 "$1: the change is refused"
  check "$(err | grep -c 'no backup could be written')" 1 "$1: and says why: $(err_line)"
  check "$(reg_get "$EXPLORER" NoClose)" absent "$1: nothing was changed"
  check "$(outside)" "" "$1: nothing was written outside Marrowfen's folders"
  eval "$3"
}
mv "$STORE" "$E2E_TMP/store"
refused "the store is a link" "ln -s '$OUTSIDE' '$STORE'" "rm '$STORE'"
mv "$MARROWFEN" "$E2E_TMP/marrowfen"
refused "Marrowfen's folder is a link" "ln -s '$OUTSIDE' '$MARROWFEN'" "rm '$MARROWFEN'"
mkdir -p "$MARROWFEN"
refused "a plain file named Backups" "printf x >'$MARROWFEN/Backups'" "rm '$MARROWFEN/Backups'"
rmdir "$MARROWFEN"
mv "$E2E_TMP/marrowfen" "$MARROWFEN"
mv "$E2E_TMP/store" "$STORE"
chmod 777 "$STORE"
refused "others may write in the store" "" ""
check "$(cli undo)" 3 "undo takes nothing from a store others may write"
chmod 755 "$STORE"
# A dangling link at the next run's name is passed over, not followed.
next=$(ls "$STORE" | sed -n 's/^run-0*\([0-9]*\)\.reg$/\1/p' | sort -n | tail -1)
ln -s "$OUTSIDE/planted.reg" "$STORE/$(printf 'run-%06d.reg' $((next + 1)))"
check "$(cli set computer.disable-shutdown=on)" 0 "a change with a link at the next run's name"
check "$(outside)" "" "the link was not written through"
check "$(cli undo)" 0 "and undone"
check "$(reg_get "$EXPLORER" NoClose)" absent "the value back"

# Exports: a file that is a link, a folder that is one.
printf 'keep' >"$OUTSIDE/target.reg"
ln -s "$OUTSIDE/target.reg" "$E2E_TMP/link.reg"
ln -s "$OUTSIDE" "$E2E_TMP/linkdir"
check "$(cli export "$WTMP\\link.reg")" 2 "an export over a link is refused: $(err_line)"
check "$(cat "$OUTSIDE/target.reg")" keep "the link's target is unchanged"
for args in "export $WTMP\\linkdir\\out.json" "export --admx $WTMP\\linkdir" \
  "export --gpo $WTMP\\linkdir"; do
  # shellcheck disable=SC2086
  check "$([ "$(cli $args)" != 0 ] && echo refused)" refused "$args is refused"
done
check "$(outside)" "$OUTSIDE/target.reg " "nothing was written through the links"
e2e_done
