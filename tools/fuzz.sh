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

# Each target and the source files of src/ it exercises (blank-separated).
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
  [string_table]="src/explain/string_table.cpp src/explain/file_bytes.cpp $formats_text"
  [admx]="src/formats/admx.cpp src/formats/xml.cpp src/formats/utf8.cpp $formats_text"
)
targets=(registry_path percent command_line manifest_path reg_file profile policy_file gpt_ini string_table admx)
# Inputs longer than libFuzzer's default of 4,096 bytes, where a target's faults need them: a
# profile nested 20,000 deep is 40 KB.
declare -A max_len=([profile]=65536)

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror
       -Isrc -Ifuzz)

echo "== fuzz: building ${targets[*]} with $cxx"
for t in "${targets[@]}"; do
  read -r -a files <<<"${sources[$t]}"
  "$cxx" "${flags[@]}" "fuzz/${t}_fuzz.cpp" "${files[@]}" -o "$out/$t" &
done
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
[ "$failed" -eq 0 ] || { echo "fuzz: build failed" >&2; exit 1; }

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

passed=0 failed=0
for t in "${targets[@]}"; do
  corpus=fuzz/corpus/$t
  work=$out/work/$t
  mkdir -p "$work"
  log=$out/$t.log
  common=(-artifact_prefix="$out/artifacts/$t-" -print_final_stats=1)
  if [ -n "${max_len[$t]:-}" ]; then common+=(-max_len="${max_len[$t]}"); fi
  ok=1
  # Every seed must pass on its own before fuzzing starts from them.
  if ! "$out/$t" "${common[@]}" -runs=0 "$corpus" >"$log" 2>&1; then ok=0; fi
  if [ "$ok" -eq 1 ] && [ "$mode" != replay ]; then
    if [ "$mode" = long ]; then limit=(-runs="$runs"); else limit=(-max_total_time=15); fi
    if ! "$out/$t" "${common[@]}" "${limit[@]}" "$work" "$corpus" >>"$log" 2>&1; then ok=0; fi
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)
  if [ "$ok" -eq 1 ]; then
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
