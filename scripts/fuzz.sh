#!/usr/bin/env bash
# The fuzz targets of both plug-ins, built by the fuzz preset: first every
# input of the committed corpus once, as a regression test, then both
# targets fuzzing from it at the same time for SECONDS (default 60), each
# with half the machine's cores as workers, under AddressSanitizer and
# UndefinedBehaviorSanitizer. New inputs go to a scratch folder; copy any
# worth keeping to fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=$(( $(nproc) / 2 ))
[ "$workers" -ge 1 ] || workers=1
targets=(legacy sexpr)
corpus=(fuzz/corpus/*)

for target in "${targets[@]}"; do
  build/fuzz/${target}_fuzzer "${corpus[@]}" 2>&1 | tail -n 1
  echo "fuzz corpus: ${#corpus[@]} inputs passed the $target target"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
pids=()
for target in "${targets[@]}"; do
  mkdir "$scratch/$target"
  build/fuzz/${target}_fuzzer -fork="$workers" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$scratch/$target-" "$scratch/$target" fuzz/corpus >"$scratch/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$scratch/$target.log"
  if ! wait "${pids[$i]}"; then
    tail -n 40 "$log"
    echo "fuzz: $target FAILED"
    failed=1
    continue
  fi
  runs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  echo "fuzz: $target: $runs executions in $seconds s with $workers workers," \
       "$(ls "$scratch/$target" | wc -l) new inputs, no fault found"
done
exit "$failed"
