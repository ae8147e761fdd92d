#!/usr/bin/env bash
# Builds the Release game and plays it. Arguments are passed to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHARDWICK_TESTS=OFF >/dev/null
cmake --build build/release --target shardwick
exec build/release/shardwick "$@"
