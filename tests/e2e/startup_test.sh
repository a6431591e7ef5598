#!/usr/bin/env bash
# Start-up and shutdown: the manifest beside the exe only on a system named Windows XP, tool
# tips in place once the window is up, one running copy, and closing the window ends the
# program.
source "$(dirname "$0")/lib.sh"
e2e_init

count_windows() { probe count MarrowfenMain Marrowfen; }

# The default Wine version names itself "Windows Vista": no manifest is written.
manifest="$EXE.manifest"
rm -f "$manifest"
app_start
check "$(test -e "$manifest" && echo present || echo absent)" absent "no manifest beside the exe"
check "$(probe visible 'Computer')" 1 "the Computer tool strip is shown"
check "$(probe visible 'Current User')$(probe visible 'Internet Explorer')" 00 \
  "the other tool strips are hidden"
# Only what is seen is made at start: a strip or page gets its windows when first shown.
check "$(probe made)" "Computer, Computer Settings" "no hidden strip or page is made at start"
# Tool tips are given after the window's first paint: the first page's, and those of a page
# first shown later.
# (A page's own tip is the first line; the setting's explanation follows.)
first_tip_line() { probe tip "$1" | head -1; }
tip='This Is For Everyone On This Machine'
check "$(poll "$tip" first_tip_line 'Enable Shutdown on LogOn Screen')" "$tip" "a tool tip of the first page"
click_at 847 3637  # the side panel's "IE"
# (The first "Set" is the start page's, whose tip is its explanation.)
tip='The page the browser opens when it starts and with its Home button.'
check "$(poll "$tip" first_tip_line Set)" "$tip" "a tool tip of a page shown later"
check "$(probe made)" "Computer, Internet Explorer, Computer Settings, IE Settings" \
  "frames made later keep the strips before the pages"

# A second start activates the first copy and ends without a window of its own.
wine "$EXE" </dev/null >/dev/null 2>&1 &
second=$!
check "$(wait_gone $second)" ended "the second copy ends"
check "$(count_windows)" 1 "one window remains"

# Alt+F4 closes the window and ends the program.
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
xdotool key --window "$WIN" alt+F4
check "$(wait_gone "$APP_PID")" ended "Alt+F4 ends the program"
APP_PID=""
check "$(count_windows)" 0 "no window remains"

# Two copies started at the same instant leave exactly one window.
wine "$EXE" </dev/null >/dev/null 2>&1 &
a=$!
wine "$EXE" </dev/null >/dev/null 2>&1 &
b=$!
wait_window '^Marrowfen$' 60 >/dev/null
sleep 1.5
check "$(count_windows)" 1 "two simultaneous starts leave one window"
kill "$a" "$b" 2>/dev/null || true
wait "$a" "$b" 2>/dev/null || true

# On Windows XP (set for a scratch copy alone) the manifest is written: 22 lines, each
# ending in CR LF, read-only, hidden, system and archive.
scratch="$WINEPREFIX/drive_c/mf-startup-scratch"
on_exit "wreg delete 'HKCU\\Software\\Wine\\AppDefaults\\mfxpcopy.exe' /f >/dev/null 2>&1; chmod -R u+w '$scratch'; rm -rf '$scratch'"
rm -rf "$scratch"
mkdir -p "$scratch"
cp "$EXE" "$scratch/mfxpcopy.exe"
wreg add 'HKCU\Software\Wine\AppDefaults\mfxpcopy.exe' /v Version /d winxp /f \
  </dev/null >/dev/null 2>&1
wine 'C:\mf-startup-scratch\mfxpcopy.exe' </dev/null >/dev/null 2>&1 &
APP_PID=$!
WIN=$(wait_window '^Marrowfen$' 60)
written="$scratch/mfxpcopy.exe.manifest"
check "$(test -f "$written" && echo present || echo absent)" present "manifest written on XP"
check "$(wc -l <"$written" 2>/dev/null | tr -d ' ')" 22 "22 lines"
check "$(grep -c $'\r$' "$written" 2>/dev/null)" 22 "every line ends in CR LF"
check "$(tail -c 2 "$written" 2>/dev/null | od -An -c | tr -d ' ')" '\r\n' "the file ends in CR LF"
check "$(grep -c "processorArchitecture=\"$MANIFEST_ARCH\"" "$written" 2>/dev/null)" 2 \
  "the build names its own architecture"
attrs=$(wine cmd /c attrib 'C:\mf-startup-scratch\mfxpcopy.exe.manifest' </dev/null 2>/dev/null |
  tr -d '\r' | awk '{ print substr($0, 1, 12) }' | tr -cd 'ASHR' | fold -w1 | sort | tr -d '\n')
check "$attrs" AHRS "read-only, hidden, system and archive"
e2e_done
