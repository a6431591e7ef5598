#!/usr/bin/env bash
# The installer package under Wine: a silent per-machine install puts both programs into
# Program Files\Marrowfen with a Start-menu shortcut and an uninstall entry of the right
# version, with the program's icon, its folder and a help link; the installed console program
# runs, and so does its resource for Windows' configuration engine, whose manifest lies beside
# it; a package of an older version is replaced by this one (a major upgrade); an uninstall
# removes every file and ends with status 0. The PATH entry is not made unless its feature is
# asked for (ADDLOCAL), and then the console program runs by its name, until the package is
# removed. The package's own tables: per-machine (ALLUSERS=1) with the shortcut in the Start
# menu folder, which Windows then takes for every user's. (Wine 8 puts such a shortcut in the
# user's own Start menu all the same, so the folder is checked in the package.)
source "$(dirname "$0")/lib.sh"
e2e_init

build=$(cd "$(dirname "$EXE")/../.." && pwd)
msi=$(ls "$build"/installer/marrowfen-*.msi 2>/dev/null | head -1 || true)
[ -n "$msi" ] || { echo "  FAIL $E2E_NAME: no installer package under $build/installer"; exit 1; }
version=$(basename "$msi" | sed -E 's/^marrowfen-([0-9.]+)-.*$/\1/')
arch=$(basename "$msi" .msi | sed -E 's/^.*-//')
if [ "$arch" = x64 ]; then pf='Program Files'; else pf='Program Files (x86)'; fi
dir="$WINEPREFIX/drive_c/$pf/Marrowfen"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# A 32-bit package's uninstall entry is in the registry's 32-bit view.
if [ "$arch" = x64 ]; then view=64; else view=32; fi

# Prints the exit status of msiexec.
msiexec() {
  local rc=0
  wine msiexec "$@" </dev/null >/dev/null 2>&1 || rc=$?
  echo "$rc"
}
# The uninstall entries of every Marrowfen package installed: "DisplayVersion" values, in
# the view of the package's architecture.
installed_versions() {
  wine reg query "$uninstall" /s /reg:$view </dev/null 2>/dev/null | tr -d '\r' | awk -F'    ' '
    /^HKEY/ { if (name == "Marrowfen") print version; name = ""; version = "" }
    $2 == "DisplayName" { name = $4 }
    $2 == "DisplayVersion" { version = $4 }
    END { if (name == "Marrowfen") print version }' | sort | tr '\n' ' '
}
E2E_TMP=$(mktemp -d)
on_exit "wine msiexec /x '$msi' /qn </dev/null >/dev/null 2>&1; rm -rf '$E2E_TMP'"

# An older package built from the same source: the major upgrade must replace it.
older="$E2E_TMP/marrowfen-0.0.1-$arch.msi"
mkdir -p "$E2E_TMP/stage"
cp "$build/installer/stage/marrowfen.exe" "$build/installer/stage/marrowfen-cli.exe" \
  "$build/installer/stage/marrowfen.ico" "$build/installer/stage/marrowfen.dsc.resource.json" \
  "$E2E_TMP/stage/"
(cd "$E2E_TMP" && wixl -a "$arch" -D Version=0.0.1 -D Win64="$([ "$arch" = x64 ] && echo yes || echo no)" \
  -D ProgramFiles="$([ "$arch" = x64 ] && echo ProgramFiles64Folder || echo ProgramFilesFolder)" \
  -D WindowExe=stage/marrowfen.exe -D ConsoleExe=stage/marrowfen-cli.exe -D Icon=stage/marrowfen.ico \
  -D DscManifest=stage/marrowfen.dsc.resource.json -o "$older" "$MF_ROOT/installer/marrowfen.wxs" >/dev/null 2>&1)

# The package's tables, as msiinfo exports them: one row each, tab-separated.
table_row() {  # TABLE KEY: the row whose first column is KEY
  msiinfo export "$msi" "$1" 2>/dev/null | tr -d '\r' | awk -F'\t' -v k="$2" '$1 == k' | head -1
}
check "$(table_row Property ALLUSERS)" $'ALLUSERS\t1' "the package is per-machine"
check "$(table_row Shortcut WindowShortcut | cut -f2)" ProgramMenuFolder \
  "the shortcut is in the Start menu folder (every user's, per-machine)"
check "$(table_row Property ARPPRODUCTICON)" $'ARPPRODUCTICON\tmarrowfen.ico' \
  "Add/Remove Programs takes the icon"
check "$(table_row Feature AddToPath | cut -f2,6)" $'Complete\t1000' \
  "the PATH feature is below the default install level"
check "$(table_row Environment PathEntry)" $'PathEntry\t=-*PATH\t[~];[INSTALLDIR]\tPathEntry' \
  "the PATH entry appends the folder to the machine's PATH and goes with the package"

environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
machine_path() {
  wine reg query "$environment" /v PATH /reg:64 </dev/null 2>/dev/null | tr -d '\r' |
    awk -F'    ' '$2 == "PATH" { print $4 }'
}
on_path() { machine_path | grep -ci 'Marrowfen' || true; }
# Wine's msiexec, removing the entry, leaves the ';' before it (Windows Installer takes both),
# and Wine's cmd stops searching PATH at an empty entry: the PATH of before is put back at
# the end, so that the next run starts from it.
path_before=$(machine_path)
on_exit "wine reg add '$environment' /v PATH /t REG_EXPAND_SZ /d '$path_before' /f /reg:64 </dev/null >/dev/null 2>&1"
# A value of this package's uninstall entry.
entry_value() {
  wine reg query "$uninstall" /s /reg:$view </dev/null 2>/dev/null | tr -d '\r' | awk -F'    ' -v v="$1" '
    /^HKEY/ { if (name == "Marrowfen") print value; name = ""; value = "" }
    $2 == "DisplayName" { name = $4 }
    $2 == v { value = $4 }
    END { if (name == "Marrowfen") print value }' | head -1
}
wine_dir=$([ "$arch" = x64 ] && echo 'C:\Program Files\Marrowfen\' || echo 'C:\Program Files (x86)\Marrowfen\')
check "$(msiexec /i "$older" /qn)" 0 "the older package installs"
check "$(installed_versions)" "0.0.1 " "one uninstall entry, of the older version"

check "$(msiexec /i "$msi" /qn)" 0 "msiexec /i /qn installs this package"
check "$(installed_versions)" "$version " "the upgrade replaced the older package: one entry, this version"
check "$(ls "$dir" 2>/dev/null | LC_ALL=C sort | tr '\n' ' ')" \
  "marrowfen-cli.exe marrowfen.dsc.resource.json marrowfen.exe " \
  "both programs and the resource manifest in $pf\\Marrowfen"
check "$(cmp -s "$dir/marrowfen.dsc.resource.json" "$MF_ROOT/src/cli/marrowfen.dsc.resource.json" &&
  echo same)" same "the installed resource manifest is the one made from the settings' rows"
check "$(cmp -s "$dir/marrowfen.exe" "$build/src/ui/marrowfen.exe" && echo same)" same \
  "the installed window program is the one built"
check "$(entry_value InstallLocation)" "$wine_dir" "the uninstall entry names the folder"
check "$(entry_value HelpLink)" "https://marrowfen.org/" "the uninstall entry has the help link"
icon=$(wine reg query 'HKLM\Software\Classes\Installer\Products' /s /reg:64 </dev/null 2>/dev/null |
  tr -d '\r' | awk -F'    ' '$2 == "ProductIcon" && $4 ~ /marrowfen\.ico$/ { print $4 }' | head -1)
icon_file=$([ -n "$icon" ] && winepath -u "$icon" 2>/dev/null || true)
check "$([ -n "$icon_file" ] && cmp -s "$icon_file" "$MF_ROOT/src/ui/res/marrowfen.ico" && echo same)" same \
  "the product's icon is registered and is the program's icon"
check "$(on_path)" 0 "without ADDLOCAL the machine's PATH is left alone"
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Marrowfen.lnk' 2>/dev/null | head -1)
check "$([ -n "$shortcut" ] && echo present)" present "a Start-menu shortcut"
rc=0
out=$(wine "$dir/marrowfen-cli.exe" list </dev/null 2>/dev/null) || rc=$?
check "$rc" 0 "the installed console program runs"
check "$(tr -d '\r' <<<"$out" | grep -c '^computer\.disable-shutdown')" 1 "its list names the settings"
check "$(wine "$dir/marrowfen-cli.exe" --version </dev/null 2>/dev/null | tr -d '\r')" "$version.0" \
  "its version resource carries the package's version"
check "$(printf '{"ie.start-page": "x"}' | wine "$dir/marrowfen-cli.exe" dsc get 2>/dev/null |
  tr -d '\r' | grep -c '^{"ie.start-page":[^,]*}$')" 1 \
  "the installed program answers the manifest's get with the one setting asked for"

check "$(msiexec /x "$msi" /qn)" 0 "msiexec /x removes the package"
check "$(ls -A "$dir" 2>/dev/null | wc -l)" 0 "no file is left behind"
check "$(installed_versions)" "" "no uninstall entry is left"
check "$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Marrowfen.lnk' 2>/dev/null | wc -l)" 0 \
  "the shortcut is gone"

# The optional feature: the folder on the machine's PATH, the console program by its name.
check "$(msiexec /i "$msi" /qn ADDLOCAL=Complete,AddToPath)" 0 \
  "msiexec /i ADDLOCAL=Complete,AddToPath installs the package with its PATH entry"
check "$(on_path)" 1 "the folder is on the machine's PATH"
check "$(machine_path)" "$path_before;$wine_dir" "the folder is added at the end of what PATH held"
check "$(wine cmd /c marrowfen-cli --version </dev/null 2>/dev/null | tr -d '\r')" "$version.0" \
  "a new command prompt runs marrowfen-cli by its name"
check "$(msiexec /x "$msi" /qn)" 0 "msiexec /x removes the package with its PATH entry"
check "$(on_path)" 0 "the folder is off the PATH again"
check "$(machine_path | sed 's/;*$//')" "$(sed 's/;*$//' <<<"$path_before")" \
  "the rest of PATH is as it was (but for Wine's ';' at its end)"
check "$(ls -A "$dir" 2>/dev/null | wc -l)" 0 "no file is left behind"
e2e_done
