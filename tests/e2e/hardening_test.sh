#!/usr/bin/env bash
# Hostile surroundings: a mutex of the program's name held by another process; programs
# planted as iexplore.exe beside the exe and in the current folder while no browser is
# registered; a web-address command stored as REG_EXPAND_SZ; a Donate that fails, then works;
# and the registry view the build writes (the i686 build too writes the 64-bit view).
source "$(dirname "$0")/lib.sh"
e2e_init

[ -x "$FAKE_BROWSER" ] || { echo "$E2E_NAME: build fake_browser first ($FAKE_BROWSER missing)"; exit 1; }

MUTEX='Local\Marrowfen.SingleInstance'
HANDLER='HKCR\http\shell\open\command'
IE_PATHS='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\IEXPLORE.EXE'
WINLOGON='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Winlogon'
SCRATCH="$WINEPREFIX/drive_c/mf-hardening"
LOG="$SCRATCH/browser.log"
export MF_FAKE_BROWSER_LOG='C:\mf-hardening\browser.log'
DONATE_LABEL=(832 7927)

windows() { probe count MarrowfenMain Marrowfen; }
log_lines() { if [ -f "$LOG" ]; then wc -l <"$LOG" | tr -d ' '; else echo 0; fi; }
# The programs that ran, one module path a line.
started() { cut -f1 "$LOG" 2>/dev/null | tr -d '\r'; }
donate() {  # the number of browser starts expected afterwards
  click_at "${DONATE_LABEL[@]}"
  poll "$1" log_lines >/dev/null
}

rm -rf "$SCRATCH"
mkdir -p "$SCRATCH/app" "$SCRATCH/cwd" "$SCRATCH/ie" "$SCRATCH/Web Apps"
on_exit "rm -rf '$SCRATCH'"

# --- A mutex of the program's name, held by a process that is no copy of it: the program
# starts all the same, and a second copy still finds the first one's window and ends.
wine "$PROBE" holdmutex "$MUTEX" </dev/null >"$SCRATCH/held" 2>/dev/null &
squatter=$!
on_exit "kill $squatter 2>/dev/null; wait $squatter 2>/dev/null"
squatter_says() { tr -d '\r' <"$SCRATCH/held"; }
check "$(poll held squatter_says)" held "another process holds the mutex"
wine "$EXE" </dev/null >/dev/null 2>&1 &
APP_PID=$!
check "$(poll 1 windows)" 1 "the program starts although the mutex is held"
wine "$EXE" </dev/null >/dev/null 2>&1 &
second=$!
check "$(wait_gone $second)" ended "a second copy still ends"
check "$(windows)" 1 "one window remains"
app_stop
kill "$squatter" 2>/dev/null || true
wait "$squatter" 2>/dev/null || true

# --- No web-address command: iexplore.exe by its registration, never the copies planted
# beside the exe or in the current folder.
for place in app cwd ie; do cp "$FAKE_BROWSER" "$SCRATCH/$place/iexplore.exe"; done
cp "$FAKE_BROWSER" "$SCRATCH/Web Apps/browser.exe"
cp "$EXE" "$SCRATCH/app/marrowfen.exe"
keep_default "$HANDLER"
keep_default "$IE_PATHS"
wreg delete "$HANDLER" /ve /f </dev/null >/dev/null 2>&1 || true
wreg add "$IE_PATHS" /ve /d 'C:\mf-hardening\ie\iexplore.exe' /f </dev/null >/dev/null 2>&1
clear_check_disk() {
  local view
  for view in 64 32; do
    wine reg delete "$WINLOGON" /v SFCScan /f /reg:$view </dev/null >/dev/null 2>&1 || true
  done
  reg_delete_value 'HKLM\SYSTEM\CurrentControlSet\Control' 'Session Manager'
}
clear_check_disk
on_exit clear_check_disk
cd "$SCRATCH/cwd"
app_start 'C:\mf-hardening\app\marrowfen.exe'
cd - >/dev/null

donate 1
check "$(started)" 'C:\mf-hardening\ie\iexplore.exe' "the registered iexplore.exe started, no planted one"

# --- A command stored as REG_EXPAND_SZ is expanded for the launcher.
wreg add "$HANDLER" /ve /t REG_EXPAND_SZ /d '"%SystemDrive%\mf-hardening\Web Apps\browser.exe" "%1"' \
  /f </dev/null >/dev/null 2>&1
donate 2
check "$(started | sed -n 2p)" 'C:\mf-hardening\Web Apps\browser.exe' "the expanded path started"
check "$(probe status)" "" "nothing to report"

# --- A Donate that fails is told; the next one that works takes the message away.
wreg add "$HANDLER" /ve /d '"C:\mf-hardening\missing.exe" "%1"' /f </dev/null >/dev/null 2>&1
click_at "${DONATE_LABEL[@]}"
reason='Donate: the browser C:\mf-hardening\missing.exe could not be started (error 2)'
check "$(poll "$reason" probe status)" "$reason" "the failure is reported"
wreg add "$HANDLER" /ve /d '"C:\mf-hardening\Web Apps\browser.exe" "%1"' /f </dev/null >/dev/null 2>&1
donate 3
check "$(log_lines)" 3 "the browser started"
check "$(poll '' probe status)" "" "a Donate that worked clears the failure"
check "$(started | grep -c -e '\\app\\' -e '\\cwd\\')" 0 "no planted copy ever ran"

# --- Whichever build runs, a policy lands in the 64-bit view, not the 32-bit one (Wine keeps
# separate views of Winlogon; some other keys are shared between the two).
click_box 240 360  # Enable CheckDisk at Bootup
check "$(poll 'REG_DWORD 0x1' reg_get "$WINLOGON" SFCScan)" "REG_DWORD 0x1" "written to the 64-bit view"
check "$(wine reg query "$WINLOGON" /v SFCScan /reg:32 </dev/null >/dev/null 2>&1 &&
  echo present || echo absent)" absent "nothing in the 32-bit view"
e2e_done
