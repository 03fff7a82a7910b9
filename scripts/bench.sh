#!/usr/bin/env bash
# Builds the benchmark in release mode and runs it: Google Benchmark's own
# lines, then the table of medians and ratios. Extra arguments go to the
# benchmark (e.g. --benchmark_filter=8000).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native bench
cmake --preset bench >/dev/null
cmake --build --preset bench --target netlist_bench
build/bench/netlist_bench "$@"
