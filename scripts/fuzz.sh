#!/usr/bin/env bash
# The fuzz target, built by the fuzz preset: first every input of the
# committed corpus once, as a regression test, then fuzzing from it for
# SECONDS (default 60) under AddressSanitizer and UndefinedBehaviorSanitizer.
# New inputs go to a scratch folder; copy any worth keeping to fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
fuzzer=build/fuzz/netlist_fuzzer
corpus=(fuzz/corpus/*)

"$fuzzer" "${corpus[@]}" 2>&1 | tail -n 1
echo "fuzz corpus: ${#corpus[@]} inputs passed"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log="$scratch/fuzz.log"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
     "$scratch" fuzz/corpus >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: FAILED"
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
echo "fuzz: $runs executions in $seconds s, $(ls "$scratch" | wc -l) new inputs, no fault found"
