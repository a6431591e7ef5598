#!/usr/bin/env bash
# One file of tools/tidy.sh: runs clang-tidy on FILE, writes its findings to a log in WORK,
# and keeps KEY in CACHE when the file is clean.
#   tools/tidy_one.sh BUILD CACHE WORK TIDY [EXTRA-ARGS...] KEY FILE
set -uo pipefail
build=$1 cache=$2 work=$3 tidy=$4
shift 4
key=${*: -2:1}
file=${*: -1}
set -- "${@:1:$#-2}"
log="$work/$(printf '%s' "$file" | tr '/' '_').log"
"$tidy" -p "$build" --quiet "$@" "$file" >"$log" 2>/dev/null
status=$?
if grep -qE '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$log"; then
  exit 1
fi
[ "$status" -eq 0 ] || exit "$status"
[ "$key" != MISSING ] && touch "$cache/$key"
exit 0
