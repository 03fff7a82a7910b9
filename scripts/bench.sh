#!/usr/bin/env bash
# Builds the benchmark in release mode and runs it: Google Benchmark's own
# lines, then the tables of medians and ratios. Extra arguments go to the
# benchmark (e.g. --benchmark_filter=8000, or --legacy-100000 to add one
# call of the "KiCAD" plug-in at 100,000 parts, some ten minutes).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native bench
cmake --preset bench >/dev/null
cmake --build --preset bench --target netlist_bench --parallel "$(nproc)"
build/bench/netlist_bench "$@"
