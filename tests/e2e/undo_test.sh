#!/usr/bin/env bash
# Undo, Export, Import and Restore a backup through the window: changes on two pages (and
# start-up's own write-backs) undone by Ctrl+Z and by the window menu, every value exactly as
# before the run, absent ones absent; an export imported back after a wipe; a file naming a
# foreign key refused whole; Restore a backup's list of runs, Enter undoing the newest, and the
# run's backup file put back through its Other backup file button.
source "$(dirname "$0")/lib.sh"
e2e_init

POL='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\policies'
WINLOGON='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Winlogon'
CONTROL='HKLM\SYSTEM\CurrentControlSet\Control'
TASKS='HKLM\SOFTWARE\Policies\Microsoft\Windows\Task Scheduler5.0'
FOREIGN='HKCU\Software\MarrowfenForeignTest'
DRIVE_C="$WINEPREFIX/drive_c"
EXPORTED="$DRIVE_C/mf-undo-export.reg"
AGAIN="$DRIVE_C/mf-undo-export2.reg"
REFUSED="$DRIVE_C/mf-undo-foreign.reg"
rm -f "$EXPORTED" "$AGAIN" "$REFUSED"
reg_delete_key "$FOREIGN"

# The values the run touches: some absent, some that start-up rewrites in another type.
TRACKED=("$POL\\Explorer|NoLogoff" "$POL\\Explorer|NoClose" "$WINLOGON|SFCScan"
  "$CONTROL|Session Manager" "$TASKS|Task Deletion" "$TASKS|Execution")
reg_delete_value "$POL\\Explorer" NoLogoff
reg_add "$POL\\Explorer" NoClose REG_SZ 1
reg_delete_value "$WINLOGON" SFCScan
reg_delete_value "$CONTROL" 'Session Manager'
reg_delete_value "$TASKS" 'Task Deletion'
reg_add "$TASKS" Execution REG_SZ 1
values() {
  local t
  for t in "${TRACKED[@]}"; do printf '%s=%s; ' "${t#*|}" "$(reg_get "${t%|*}" "${t#*|}")"; done
}
BEFORE=$(values)
check "$BEFORE" "NoLogoff=absent; NoClose=REG_SZ 1; SFCScan=absent; Session Manager=absent; \
Task Deletion=absent; Execution=REG_SZ 1; " "the values before the run"

# The window menu opens at Alt+Space; its commands are its last items, Undo the very last.
menu_open() { [ "$(probe popup)" != none ] && echo yes; }
open_menu() {
  xdotool key alt+space
  [ "$(poll yes menu_open)" = yes ]
}
status_head() { probe status | cut -c1-"$1"; }
written() { [ -s "$1" ] && echo yes; }
# Chooses FILE (a Windows path, or a name in the folder the dialog opened in) in the common
# dialog titled TITLE.
choose_file() {  # TITLE FILE
  timeout 20 xdotool search --sync --name "^$1\$" >/dev/null 2>&1 || true
  sleep 0.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
}
# Restore a backup...: the list of runs, once it is up.
open_run_list() {
  open_menu
  xdotool key b
  timeout 20 xdotool search --sync --name '^Restore a backup$' >/dev/null 2>&1 || true
  sleep 0.5
}
menu_command() {  # LETTER TITLE FILE
  open_menu
  xdotool key "$1"
  choose_file "$2" "$3"
}

app_start
# Start-up rewrote NoClose and Execution is not on the first page: the first change of the
# run started the backup, and the status line's tool tip says where it is, leaving the line
# itself to outcomes and hints.
status_tip() { probe tip "$(probe status)" | grep '^The values this run changes are backed up in ' | cut -c1-"$1"; }
status=$(poll "The values this run changes are backed up in " status_tip 45)
check "$status" "The values this run changes are backed up in " "the backup's note"
check "$(probe status | grep -c 'backed up')" 0 "the line itself has its room"
# Under Wine every process is an administrator's: the runs are kept under ProgramData, in a
# folder of the user's SID.
BACKUPS=$(ls -d "$DRIVE_C"/ProgramData/Marrowfen/Backups/S-* 2>/dev/null | head -1)
backup=$(ls "$BACKUPS" 2>/dev/null | grep '^run-' | sort | tail -1)
check "$(status_tip 500)" "The values this run changes are backed up in C:\\ProgramData\\Marrowfen\\Backups\\${BACKUPS##*/}\\$backup" \
  "the note names the backup file"
keep_screenshot undo-backup-note

click_box 240 3480  # Disable Windows LogOff
click_box 240 360   # Enable CheckDisk at Bootup
click_at $((1920 + 1320 + 165)) $((960 + 285 + 165))  # the Misc page
check "$(poll 1 probe visible 'Computer Miscellaneous')" 1 "the Misc page is shown"
click_box 240 4560  # Disable Windows Task Deletion
check "$(values)" "NoLogoff=REG_DWORD 0x1; NoClose=REG_DWORD 0x1; SFCScan=REG_DWORD 0x1; \
Session Manager=REG_DWORD 0xa; Task Deletion=REG_DWORD 0x1; Execution=REG_DWORD 0x1; " \
  "changed on two pages and by the loaders"

# Ctrl+Z with the focus on a check box: everything back, and the page shows it.
xdotool key ctrl+z
check "$(poll "$BEFORE" values)" "$BEFORE" "Ctrl+Z put every value back, absent ones absent"
check "$(status_head 49)" "Undone: 6 values are back as they were before run" "undo's outcome"
check "$(probe check 'Disable Windows Task Deletion')" 0 "the page shows the undone box"
check "$(probe check 'Disable Windows Task Execution')" 1 "the reloaded page shows text 1 checked"

# In a text box Ctrl+Z is the box's own: the run's change stays.
click_box 240 4560
check "$(poll "REG_DWORD 0x1" reg_get "$TASKS" 'Task Deletion')" "REG_DWORD 0x1" "changed again"
click_at $((1920 + 3360 + 187)) $((2040 + 1320 + 142))  # the recycle bin's number box
xdotool key ctrl+z
open_menu || true  # awaited: the key before it has been handled
check "$(reg_get "$TASKS" 'Task Deletion')" "REG_DWORD 0x1" "Ctrl+Z in a text box undoes nothing"
# The mouse: the menu's last item.
read -r left _ right bottom <<<"$(probe popup)"
xdotool mousemove $((left + 30)) $((bottom - 9)) click 1
check "$(poll "$BEFORE" values)" "$BEFORE" "Undo changes from the window menu"

# Export, wipe, Import: every value back. An import takes only the types the settings write,
# so the two values held as text before the run are given as the settings write them first.
reg_add "$POL\\Explorer" NoClose REG_DWORD 1
reg_add "$TASKS" Execution REG_DWORD 1
EXPORTED_STATE=$(values)
menu_command e "Export settings" 'C:\mf-undo-export.reg'
check "$(poll yes written "$EXPORTED")" yes "the export was written"
check "$(probe status | sed 's/ [0-9]* / N /')" 'Exported N values to mf-undo-export.reg' \
  "export's outcome, the file by its name"
check "$(probe tip "$(probe status)" | head -1 | sed 's/ [0-9]* / N /')" \
  'Exported N values to C:\mf-undo-export.reg' "the whole path in the line's tool tip"
reg_add "$POL\\Explorer" NoLogoff REG_DWORD 7
reg_add "$POL\\Explorer" NoClose REG_DWORD 0
reg_add "$WINLOGON" SFCScan REG_SZ x
reg_delete_value "$TASKS" Execution
reg_add "$TASKS" 'Task Deletion' REG_DWORD 1
menu_command i "Import settings" 'C:\mf-undo-export.reg'
check "$(poll "$EXPORTED_STATE" values)" "$EXPORTED_STATE" "the import put every value back"
menu_command e "Export settings" 'C:\mf-undo-export2.reg'
check "$(poll yes written "$AGAIN")" yes "the second export was written"
check "$(cmp -s "$EXPORTED" "$AGAIN" && echo same)" same "every setting's value as exported"

# A file that names a key of no setting is refused whole, with what it named in the tip.
printf 'REGEDIT4\r\n\r\n[%s]\r\n"NoLogoff"=dword:00000001\r\n\r\n[%s]\r\n"X"=dword:00000001\r\n' \
  'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\policies\Explorer' \
  'HKEY_CURRENT_USER\Software\MarrowfenForeignTest' >"$REFUSED"
menu_command i "Import settings" 'C:\mf-undo-foreign.reg'
status=$(poll "Nothing was imported: the file names " status_head 37)
check "$status" "Nothing was imported: the file names " "the refusal"
check "$(values)" "$EXPORTED_STATE" "a refused import changed nothing"
check "$(reg_key_exists "$FOREIGN")" no "nor made the foreign key"
check "$(probe tip "$(probe status)" | grep -c '^  HKEY_CURRENT_USER\\Software\\MarrowfenForeignTest')" 1 \
  "the tool tip names the foreign key"

# Restore a backup lists the runs, newest first, the list focused: Enter undoes the newest,
# the click's own run.
click_box 240 4560
check "$(poll "REG_DWORD 0x1" reg_get "$TASKS" 'Task Deletion')" "REG_DWORD 0x1" "changed once more"
open_run_list
mkdir -p "$E2E_SHOTS" && import -window root "$E2E_SHOTS/undo-restore-list.png" 2>/dev/null || true
xdotool key Return
check "$(poll "$EXPORTED_STATE" values)" "$EXPORTED_STATE" "Enter in the list undid the newest run"
check "$(status_head 49)" "Undone: 1 values are back as they were before run" "the list's undo"

# Its Other backup file button opens the backups' folder: the file's name alone is enough.
click_box 240 4560
check "$(poll "REG_DWORD 0x1" reg_get "$TASKS" 'Task Deletion')" "REG_DWORD 0x1" "changed again"
open_run_list
xdotool key alt+o
choose_file "Restore a backup file" "$backup"
check "$(poll "$BEFORE" values)" "$BEFORE" "the run's backup put every value back"
check "$(probe check 'Disable Windows Task Deletion')" 0 "the page shows the restored box"
e2e_done
