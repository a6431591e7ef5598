#!/usr/bin/env bash
# The installer package under Wine: a silent per-machine install puts both programs into
# Program Files\Marrowfen with a Start-menu shortcut and an uninstall entry of the right
# version; the installed console program runs; a package of an older version is replaced by
# this one (a major upgrade); an uninstall removes every file and ends with status 0.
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
cp "$build/installer/stage/marrowfen.exe" "$build/installer/stage/marrowfen-cli.exe" "$E2E_TMP/stage/"
(cd "$E2E_TMP" && wixl -a "$arch" -D Version=0.0.1 -D Win64="$([ "$arch" = x64 ] && echo yes || echo no)" \
  -D ProgramFiles="$([ "$arch" = x64 ] && echo ProgramFiles64Folder || echo ProgramFilesFolder)" \
  -D WindowExe=stage/marrowfen.exe -D ConsoleExe=stage/marrowfen-cli.exe \
  -o "$older" "$MF_ROOT/installer/marrowfen.wxs" >/dev/null 2>&1)
check "$(msiexec /i "$older" /qn)" 0 "the older package installs"
check "$(installed_versions)" "0.0.1 " "one uninstall entry, of the older version"

check "$(msiexec /i "$msi" /qn)" 0 "msiexec /i /qn installs this package"
check "$(installed_versions)" "$version " "the upgrade replaced the older package: one entry, this version"
check "$(ls "$dir" 2>/dev/null | sort | tr '\n' ' ')" "marrowfen-cli.exe marrowfen.exe " \
  "both programs in $pf\\Marrowfen"
check "$(cmp -s "$dir/marrowfen.exe" "$build/src/ui/marrowfen.exe" && echo same)" same \
  "the installed window program is the one built"
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Marrowfen.lnk' 2>/dev/null | head -1)
check "$([ -n "$shortcut" ] && echo present)" present "a Start-menu shortcut"
rc=0
out=$(wine "$dir/marrowfen-cli.exe" list </dev/null 2>/dev/null) || rc=$?
check "$rc" 0 "the installed console program runs"
check "$(tr -d '\r' <<<"$out" | grep -c '^computer\.disable-shutdown')" 1 "its list names the settings"
check "$(wine "$dir/marrowfen-cli.exe" --version </dev/null 2>/dev/null | tr -d '\r')" "$version.0" \
  "its version resource carries the package's version"

check "$(msiexec /x "$msi" /qn)" 0 "msiexec /x removes the package"
check "$(ls -A "$dir" 2>/dev/null | wc -l)" 0 "no file is left behind"
check "$(installed_versions)" "" "no uninstall entry is left"
check "$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Marrowfen.lnk' 2>/dev/null | wc -l)" 0 \
  "the shortcut is gone"
e2e_done
