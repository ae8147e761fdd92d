#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each through bench/run: one line per figure and how
# many targets were met. Arguments go to every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
[ $# -gt 0 ] || set -- --benchmark_min_time=0.2
exec bench/run "$@"
