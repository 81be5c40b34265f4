#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds:  fuzz/run.sh TARGET SECONDS [libFuzzer options...]
# TARGET is one of: showdown ai equity card_text money_text saved_records layout string_table, or "all"
# (each target in turn for SECONDS). The search starts from the seeds in fuzz/seeds/TARGET (and the
# game's own layouts and string tables); what it learns is kept in build/fuzz/corpus/TARGET, and an
# input that breaks a target is written to build/fuzz/crashes/TARGET/. Exits non-zero on a crash.
# The targets are built first (fuzz/build.sh) unless VELMORA_FUZZ_BUILT is set, as it is for runs
# started together after one build.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGETS=(showdown ai equity card_text money_text saved_records layout string_table)
if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh TARGET|all SECONDS [libFuzzer options...]  (targets: ${TARGETS[*]})" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz/run.sh: SECONDS must be a whole number, 1 or more, got '$seconds'" >&2
  exit 2
fi
if [ -z "${VELMORA_FUZZ_BUILT:-}" ]; then
  bash fuzz/build.sh >/dev/null
  export VELMORA_FUZZ_BUILT=1  # several runs at once share one build
fi
if [ "$target" = all ]; then
  for t in "${TARGETS[@]}"; do "$0" "$t" "$seconds" "$@"; done
  exit 0
fi
case " ${TARGETS[*]} " in
  *" $target "*) ;;
  *) echo "fuzz/run.sh: unknown target '$target' (${TARGETS[*]})" >&2; exit 2 ;;
esac

corpus=build/fuzz/corpus/$target
crashes=build/fuzz/crashes/$target
mkdir -p "$corpus" "$crashes"
seeds=(fuzz/seeds/$target)
maxLen=8192
case $target in
  layout) seeds+=(assets/layouts/Prefabs) ;;
  string_table) seeds+=(assets/strings) ;;
esac
# The targets that read JSON take inputs long enough to nest a few hundred thousand levels deep, and
# start from one such text (made here rather than kept in git): every JSON reader refuses nesting
# past its limit before it builds a value, and the search must be able to check that.
case $target in
  layout|string_table|saved_records|showdown|ai)
    maxLen=1048576
    deep=build/fuzz/deep_seeds/$target
    mkdir -p "$deep"
    levels=300000
    { printf '{"a":'; head -c $levels /dev/zero | tr '\0' '['; head -c $levels /dev/zero | tr '\0' ']'; printf '}'; } \
      >"$deep/deep_nesting"
    seeds+=("$deep")
    ;;
esac
log=build/fuzz/$target.log
echo "fuzzing $target for $seconds s (full output: $log)"
status=0
build/fuzz/fuzz/fuzz_$target "$corpus" "${seeds[@]}" -max_total_time="$seconds" -max_len=$maxLen \
  -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" "$@" >"$log" 2>&1 || status=$?
grep -aE "^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added|Done [0-9]+ runs)|SUMMARY|broken promise|Test unit written" "$log" || true
if [ $status -ne 0 ]; then
  echo "fuzz/run.sh: $target failed (status $status); the input that broke it is in $crashes/" >&2
  tail -40 "$log" >&2
  exit 1
fi
