#!/usr/bin/env bash
# The same change on Windows XP and on Windows 10, as Wine reports them (HKCU\Software\Wine,
# Version; Wine's setting is put back at the end). "Enable CheckDisk at Bootup" sets a value
# that Windows XP reads and Windows Vista and later do not: on XP the click says "Takes
# effect after a restart" and the console program exits 3010; on Windows 10 the box carries
# a grey "(no effect)", the click says "Saved; this version of Windows does not read it" and
# the console program exits 0 with "effective": false. The page-file box, which also writes
# where Windows reads it, takes effect after a restart on both.
source "$(dirname "$0")/lib.sh"
e2e_init

CLI="$(cd "$(dirname "$EXE")/../cli" && pwd)/marrowfen-cli.exe"
[ -x "$CLI" ] || { echo "  FAIL $E2E_NAME: $CLI missing"; exit 1; }
WINE_KEY='HKCU\Software\Wine'
WINLOGON='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Winlogon'
CONTROL='HKLM\SYSTEM\CurrentControlSet\Control'
PAGE_FILE_OLD="$CONTROL\\SessionManager\\MemoryManagement"
PAGE_FILE="$CONTROL\\Session Manager\\Memory Management"
NOT_READ='Saved; this version of Windows does not read it'
CHECK_DISK='Enable CheckDisk at Bootup'

E2E_TMP=$(mktemp -d)
on_exit "rm -rf '$E2E_TMP'"
# On a system named Windows XP start-up writes a manifest beside the exe: run a copy.
cp "$EXE" "$E2E_TMP/marrowfen.exe"

# Puts a value back as it is now when the test ends.
keep_value() {  # KEY NAME
  local now
  now=$(reg_get "$1" "$2")
  if [ "$now" = absent ]; then
    on_exit "reg_delete_value '$1' '$2'"
  else
    on_exit "reg_add '$1' '$2' '${now%% *}' '${now#* }'"
  fi
}
keep_value "$WINE_KEY" Version
keep_value "$WINLOGON" SFCScan
keep_value "$CONTROL" 'Session Manager'
keep_value "$PAGE_FILE" ClearPageFileAtShutdown
keep_value "$PAGE_FILE_OLD" ClearPageFileAtShutdown

unset_values() {
  reg_delete_value "$WINLOGON" SFCScan
  reg_delete_value "$CONTROL" 'Session Manager'
  reg_delete_value "$PAGE_FILE_OLD" ClearPageFileAtShutdown
  reg_add "$PAGE_FILE" ClearPageFileAtShutdown REG_DWORD 0
}

# Runs the console program through cmd, which sees the whole exit code (a Unix process sees
# only its low eight bits: 3010 would be 194); prints it, the output is in $E2E_TMP/out.
WCLI=$(winepath -w "$CLI" 2>/dev/null)
printf '@echo off\r\n"%s" %%* >"%%~dp0out" 2>"%%~dp0err"\r\necho %%ERRORLEVEL%%\r\n' "$WCLI" \
  >"$E2E_TMP/cli.cmd"
WRUN=$(winepath -w "$E2E_TMP/cli.cmd" 2>/dev/null)
cli() {  # ARGS...
  timeout 60 wine cmd /c "$WRUN" "$@" </dev/null 2>/dev/null | tr -d '\r'
}
out() { tr -d '\r' <"$E2E_TMP/out"; }

# The status line's last line: what a change did (the first change of a run has the backup's
# place above it).
status_outcome() { probe status | tail -1; }

# Whether a mark lies on the box's row, right of its caption's start: "yes" or "no".
mark_on_row() {  # CAPTION
  local box mark l t r b ml mt mr mb
  box=$(probe rect "$1") || { echo no; return; }
  read -r l t r b <<<"$box"
  while read -r ml mt mr mb; do
    [ -z "$ml" ] && continue
    if [ "$ml" -gt "$l" ] && [ "$mt" -ge "$t" ] && [ "$mb" -le "$b" ]; then
      echo yes
      return
    fi
  done < <(probe rects '(no effect)')
  echo no
}

for version in winxp win10; do
  E2E_NAME="windows_versions_test ($MF_E2E_ARCH, $version)"
  reg_add "$WINE_KEY" Version REG_SZ "$version"
  unset_values

  # The window: the same click on each.
  app_start "$E2E_TMP/marrowfen.exe"
  # The facts are gathered after the first paint: wait for the tool tips they give.
  poll yes bash -c "wine '$PROBE' tip '$CHECK_DISK' </dev/null 2>/dev/null | grep -q 'Windows Vista' && echo yes" >/dev/null
  if [ "$version" = win10 ]; then
    check "$(mark_on_row "$CHECK_DISK")" yes "the box is marked (no effect)"
    check "$(mark_on_row 'Disable Windows Shutdown')" no "a box whose readers are not known is not"
    check "$(probe tip "$CHECK_DISK" | grep -c 'This version of Windows does not read it')" 1 \
      "the tool tip says this Windows does not read it"
    keep_screenshot windows-versions-win10-computer-settings
  else
    check "$(mark_on_row "$CHECK_DISK")" no "the box is not marked on Windows XP"
    check "$(mark_on_row 'Disable Cancel Button on Logon Screen')" yes \
      "a box of Windows 95 and 98 alone is marked there too"
  fi
  click_box 240 360  # Enable CheckDisk at Bootup
  if [ "$version" = win10 ]; then want=$NOT_READ; else want='Takes effect after a restart'; fi
  check "$(poll "$want" status_outcome)" "$want" "the status line after checking $CHECK_DISK"
  check "$(reg_get "$WINLOGON" SFCScan)" "REG_DWORD 0x1" "the change is saved all the same"
  click_box 240 3840  # Clear Virtual Memory At Shutdown
  check "$(poll 'Takes effect after a restart' status_outcome)" 'Takes effect after a restart' \
    "the page-file box takes effect after a restart"
  check "$(reg_get "$PAGE_FILE" ClearPageFileAtShutdown)" "REG_DWORD 0x1" \
    "written where Windows reads it"
  check "$(reg_get "$PAGE_FILE_OLD" ClearPageFileAtShutdown)" "REG_DWORD 0x1" \
    "and where the box always wrote"
  if [ "$version" = win10 ]; then
    # The other pages' marks, for review: the recycle bin's row and the Task Scheduler boxes,
    # and the tool-bar buttons' list in grey.
    for page in Misc IE 'Control Panel'; do
      read -r left top right _ <<<"$(probe rect "$page")"
      click_px $(((left + right) / 2)) $((top + 4))
      sleep 0.8
      [ "$page" = IE ] && continue  # the group; its first page has nothing Windows 10 ignores
      keep_screenshot "windows-versions-win10-$(echo "$page" | tr 'A-Z ' 'a-z-')"
      if [ "$page" = Misc ]; then
        check "$(mark_on_row 'Disable Windows Task Deletion')" yes "a Task Scheduler box is marked"
        check "$(mark_on_row 'Disable Windows Installer')" no "a box Windows 10 reads is not"
      fi
    done
  fi
  app_stop

  # The console program: the same change.
  unset_values
  if [ "$version" = win10 ]; then want=0; else want=3010; fi
  check "$(cli set computer.check-disk-at-boot=on)" "$want" "set computer.check-disk-at-boot=on"
  check "$(out | grep -c "^computer.check-disk-at-boot: $NOT_READ\$")" \
    "$([ "$version" = win10 ] && echo 1 || echo 0)" "the console says whether it is read"
  check "$(cli --json set computer.check-disk-at-boot=off)" "$want" "set ...=off, as JSON"
  if [ "$version" = win10 ]; then want=false; else want=true; fi
  check "$(out | tr -d ' \n' | grep -o '"effective":[a-z]*' | sort -u)" "\"effective\":$want" \
    "JSON: effective"
  check "$(cli set computer.clear-page-file-at-shutdown=on)" 3010 \
    "set computer.clear-page-file-at-shutdown=on asks for a restart"
  check "$(reg_get "$PAGE_FILE" ClearPageFileAtShutdown)" "REG_DWORD 0x1" \
    "the console program writes it where Windows reads it too"
done
E2E_NAME="windows_versions_test ($MF_E2E_ARCH)"
e2e_done
