#!/usr/bin/env bash
# Builds the network fuzz targets with clang and runs each for SECONDS (default 60) on a copy of
# the seed corpus. Exit status 1 when a target found a crash, a leak or a hang.
#   bash fuzz/net/run.sh 600
set -euo pipefail
seconds="${1:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
build="${here}/../../build/fuzz-net"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j6 >/dev/null
status=0
for target in catalogue picture; do
  work="$build/run-$target"
  rm -rf "$work" && mkdir -p "$work/corpus"
  cp "$here/corpus/$target/"* "$work/corpus/"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" >"$work/log.txt" 2>&1; then
    echo "fuzz_$target found a problem: see $work/log.txt"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/log.txt" | sed "s/^/fuzz_$target /"
done
exit $status
