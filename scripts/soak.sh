#!/usr/bin/env bash
# Soak: the pilot plays LEVELS levels (default 500, rounded up to whole rounds of the 15) in one
# process, headless, and the script reads the process's resident memory (VmRSS in
# /proc/PID/status) as it plays. It passes when
#   - every level was finished,
#   - the log counted no error line ("log: 0 error lines, ..." below the pilot's summary),
#   - after the warm-up (the first WARMUP levels, default 30: two rounds) the resident memory
#     never rose more than 2 MiB above what it was when the warm-up ended.
#
#   bash scripts/soak.sh [LEVELS]
#
# Bounded in time: the run is stopped, and the soak fails, after SOAK_SECONDS (default 900).
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-500}
warmup=${WARMUP:-30}
limit=${SOAK_SECONDS:-900}
for number in "$levels" "$limit" "$warmup"; do
  [[ $number =~ ^[1-9][0-9]{0,5}$ ]] || { echo "$(basename "$0"): '$number' is not a count (1 to 999999)" >&2; exit 2; }
done
[ "$warmup" -lt "$levels" ] || { echo "soak.sh: the warm-up ($warmup levels) leaves nothing to measure of $levels" >&2; exit 2; }
build=build/reliability
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHARDWICK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${RELIABILITY_JOBS:-6}" --target shardwick >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/shardwick-soak.XXXXXX")
rounds=$(((levels + 14) / 15))
export SDL_AUDIODRIVER=dummy

start=$SECONDS
"$build/shardwick" --autoplay --rounds "$rounds" --prefs "$work/prefs.json" --log "$work/soak.log" \
  >"$work/soak.out" 2>/dev/null &
pid=$!
base=0 peak=0 last=0 first=0
while kill -0 "$pid" 2>/dev/null; do
  if [ $((SECONDS - start)) -ge "$limit" ]; then
    kill -KILL "$pid"
    echo "soak: FAILED: not done after $limit s ($(grep -c '^level ' "$work/soak.out") levels played)" >&2
    exit 1
  fi
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  played=$(grep -c '^level ' "$work/soak.out" || true)
  if [ -n "$rss" ]; then
    [ "$first" -ne 0 ] || first=$rss
    last=$rss
    if [ "$played" -ge "$warmup" ]; then
      [ "$base" -ne 0 ] || base=$rss
      [ "$rss" -le "$peak" ] || peak=$rss
    fi
  fi
  sleep 0.05
done
set +e; wait "$pid"; status=$?; set -e
seconds=$((SECONDS - start))

summary=$(grep '^pilot: ' "$work/soak.out" || echo "pilot: no summary")
health=$(grep '^log: ' "$work/soak.out" || echo "log: no count")
played=$(grep -c '^level ' "$work/soak.out" || true)
errors=$(sed -n 's/^log: \([0-9]*\) error lines.*/\1/p' "$work/soak.out")
growth=$((peak - base))
mib() { awk -v k="$1" 'BEGIN { printf "%.2f MiB", k / 1024 }'; }
echo "soak: $summary ($rounds rounds) in $seconds s, exit status $status; $health"
echo "soak: resident memory $(mib "$first") at the start, $(mib "$base") after $warmup levels," \
  "at most $(mib "$peak") after that (growth $(mib "$growth"), limit 2.00 MiB), $(mib "$last") at the end"
ok=true
[ "$status" -eq 0 ] || ok=false
[ "$played" -ge "$levels" ] || ok=false
[ "${errors:-1}" -eq 0 ] || ok=false
[ "$base" -gt 0 ] && [ "$growth" -le 2048 ] || ok=false
if $ok; then
  echo "soak: passed"
  rm -rf "$work"
else
  echo "soak: FAILED (the run's output and log are in $work)" >&2
  exit 1
fi
