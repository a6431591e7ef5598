#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on), replays each committed seed corpus, then fuzzes each target.
#
#   tools/fuzz.sh            the same as --quick
#   tools/fuzz.sh --quick    15 seconds of fuzzing per target (what tools/test.sh runs)
#   tools/fuzz.sh --long N   N executions per target (-runs=N)
#   tools/fuzz.sh --replay   build and replay the seed corpora only
#
# New inputs the fuzzer finds go to build/fuzz/work/<target>/, never into fuzz/corpus/; an
# input that breaks a property or crashes is saved under build/fuzz/artifacts/ and the
# script fails. Replay one with: build/fuzz/<target> build/fuzz/artifacts/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

mode=quick
runs=
case "${1:-}" in
  "" | --quick) mode=quick ;;
  --replay) mode=replay ;;
  --long)
    mode=long
    runs=${2:?--long needs a number of executions}
    [[ "$runs" =~ ^[0-9]+$ ]] || { echo "--long: not a number: $runs" >&2; exit 2; }
    ;;
  *) echo "usage: $0 [--quick | --long N | --replay]" >&2; exit 2 ;;
esac

cxx=${MF_FUZZ_CXX:-clang++-14}
command -v "$cxx" >/dev/null || cxx=clang++
out=build/fuzz
mkdir -p "$out/artifacts"

# Each target and the source files it exercises (blank-separated): of src/, and the readers
# of tests/support/ that only tests and fuzzing need.
formats_text="src/formats/text_units.cpp src/registry/registry_path.cpp src/registry/escaped_text.cpp"
declare -A sources=(
  [registry_path]="src/registry/registry_path.cpp src/registry/escaped_text.cpp"
  [percent]=src/tweaks/percent.cpp
  [command_line]=src/browser/command_line.cpp
  [manifest_path]=src/manifest/manifest_path.cpp
  [reg_file]="src/formats/reg_file_reader.cpp src/formats/reg_file_writer.cpp src/formats/reg_root.cpp src/formats/utf8.cpp $formats_text"
  [profile]="src/formats/profile.cpp src/formats/utf8.cpp $formats_text"
  [policy_file]="src/formats/policy_file.cpp src/registry/value_text.cpp $formats_text"
  [gpt_ini]="src/formats/gpt_ini.cpp $formats_text"
  [string_table]="tests/support/string_table.cpp src/explain/file_bytes.cpp src/explain/file_bytes_posix.cpp src/formats/utf8.cpp $formats_text"
  [admx]="src/formats/admx.cpp src/formats/xml.cpp tests/support/admx_reader.cpp tests/support/xml_reader.cpp src/formats/utf8.cpp $formats_text"
)
targets=(registry_path percent command_line manifest_path reg_file profile policy_file gpt_ini string_table admx)
# Inputs longer than libFuzzer's default of 4,096 bytes, where a target's faults need them: a
# profile nested 20,000 deep is 40 KB.
declare -A max_len=([profile]=65536)

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror
       -Isrc -Itests -Ifuzz)

echo "== fuzz: building ${targets[*]} with $cxx"
# Each source is compiled once, through ccache when the machine has it, and each target is
# linked from its objects; the compiles run $(nproc) at a time.
launcher=()
command -v ccache >/dev/null && launcher=(ccache)
mkdir -p "$out/obj"
object_of() { printf '%s/obj/%s.o' "$out" "$(printf '%s' "${1%.cpp}" | tr '/' '_')"; }
compile() {  # SOURCE
  CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 "${launcher[@]}" "$cxx" "${flags[@]}" -c "$1" \
    -o "$(object_of "$1")"
}
mapfile -t all_sources < <(for t in "${targets[@]}"; do
  printf '%s\n' "fuzz/${t}_fuzz.cpp" ${sources[$t]}
done | sort -u)
failed=0
running=0
for src in "${all_sources[@]}"; do
  compile "$src" &
  running=$((running + 1))
  if [ "$running" -ge "$(nproc)" ]; then wait -n || failed=1; running=$((running - 1)); fi
done
while [ "$running" -gt 0 ]; do wait -n || failed=1; running=$((running - 1)); done
[ "$failed" -eq 0 ] || { echo "fuzz: build failed" >&2; exit 1; }
for t in "${targets[@]}"; do
  objects=("$(object_of "fuzz/${t}_fuzz.cpp")")
  for src in ${sources[$t]}; do objects+=("$(object_of "$src")"); done
  "$cxx" "${flags[@]}" "${objects[@]}" -o "$out/$t" || { echo "fuzz: linking $t failed" >&2; exit 1; }
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Each target replays its seeds, then fuzzes from them; $(nproc) targets run at a time, each
# on a processor of its own for the same time as alone. Results are printed in the targets'
# order.
run_target() {  # TARGET
  local t=$1 corpus=fuzz/corpus/$1 work=$out/work/$1 log=$out/$1.log ok=1 limit
  mkdir -p "$work"
  local common=(-artifact_prefix="$out/artifacts/$t-" -print_final_stats=1)
  if [ -n "${max_len[$t]:-}" ]; then common+=(-max_len="${max_len[$t]}"); fi
  # Every seed must pass on its own before fuzzing starts from them.
  if ! "$out/$t" "${common[@]}" -runs=0 "$corpus" >"$log" 2>&1; then ok=0; fi
  if [ "$ok" -eq 1 ] && [ "$mode" != replay ]; then
    if [ "$mode" = long ]; then limit=(-runs="$runs"); else limit=(-max_total_time=15); fi
    if ! "$out/$t" "${common[@]}" "${limit[@]}" "$work" "$corpus" >>"$log" 2>&1; then ok=0; fi
  fi
  echo "$ok" >"$out/$t.ok"
}
running=0
for t in "${targets[@]}"; do
  rm -f "$out/$t.ok"
  run_target "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$(nproc)" ]; then wait -n || true; running=$((running - 1)); fi
done
wait

passed=0 failed=0
for t in "${targets[@]}"; do
  log=$out/$t.log
  corpus=fuzz/corpus/$t
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  if [ "$(cat "$out/$t.ok" 2>/dev/null)" = 1 ]; then
    passed=$((passed + 1))
    echo "fuzz: $t ok (${execs:-0} executions, ${cov:-cov: ?}, corpus $(ls "$corpus" | wc -l) seeds)"
  else
    failed=$((failed + 1))
    echo "fuzz: $t FAILED, see $log and $out/artifacts/" >&2
    tail -40 "$log" >&2
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
