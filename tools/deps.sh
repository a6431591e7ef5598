#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# As root it runs apt-get itself; otherwise it prints the one line to run and fails.
set -euo pipefail

packages=(
  cmake make g++ python3 ccache
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 xvfb xdotool x11-utils imagemagick fonts-dejavu-core
  googletest libgtest-dev libbenchmark-dev libx11-dev libxdamage-dev libxfixes-dev
  nlohmann-json3-dev
  clang clang-tidy libclang-rt-14-dev
  wixl msitools libxml2-utils
)
# What tools/run.sh needs, --headless included: the Windows build (its configuration takes
# GoogleTest's sources), Wine, and the private display it is driven and photographed on.
case "${1:-}" in
  --run-only) packages=(cmake make g++ python3 g++-mingw-w64-x86-64-posix googletest
                        nlohmann-json3-dev
                        wine wine64 xvfb xdotool imagemagick fonts-dejavu-core) ;;
esac

# 32-bit Windows programs run under Debian's wine32, from the i386 architecture.
i386_packages=(wine32:i386)
[ "${1:-}" = --run-only ] && i386_packages=()

missing=()
for p in "${packages[@]}" "${i386_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  if [ ${#i386_packages[@]} -gt 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run:" >&2
  echo "  sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
