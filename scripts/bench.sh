#!/usr/bin/env bash
# Builds a benchmark in release mode and runs it: Google Benchmark's own
# lines, then the tables of medians and ratios.
#   scripts/bench.sh [ARGUMENTS]             the plug-ins (e.g.
#       --benchmark_filter=8000, or --legacy-100000 to add one call of the
#       "KiCAD" plug-in at 100,000 parts, some ten minutes)
#   scripts/bench.sh footprints [ARGUMENTS]  morv-footprints against a KiCad
#       footprint folder and its symbol folder (--footprints=DIR, --symbols=DIR,
#       --parts=N)
set -euo pipefail
cd "$(dirname "$0")/.."
bench=netlist_bench
if [ "${1:-}" = footprints ]; then
  bench=footprints_bench
  shift
fi
scripts/install-deps.sh native bench
cmake --preset bench >/dev/null
cmake --build --preset bench --target "$bench" --parallel "$(nproc)"
build/bench/$bench "$@"
