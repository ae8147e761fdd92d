#!/usr/bin/env bash
# Render soak: a rendered run (offscreen, as screenshot runs are, at WINDOW, default 480x270, so
# that the software rasteriser gets through more of the game) of the pilot playing level 13 over
# and over, saving a screenshot every 2 s of running time, while the script reads the process's
# resident memory (VmRSS) every second. It passes when, after the warm-up (WARMUP seconds of
# wall time, default 90: into the level, its objects made), the resident memory never rises more
# than LIMIT_MIB (default 16) above its value when the warm-up ended. Release build in
# build/reliability.
#
#   bash scripts/render_soak.sh [SECONDS]      # wall-clock length of the run, default 300
#
# Bounded in time: the run is stopped after SECONDS.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
warmup=${WARMUP:-90}
window=${WINDOW:-480x270}
limit=${LIMIT_MIB:-16}
for number in "$seconds" "$warmup" "$limit"; do
  [[ $number =~ ^[1-9][0-9]{0,4}$ ]] || { echo "render_soak.sh: '$number' is not a count" >&2; exit 2; }
done
[ "$warmup" -lt "$seconds" ] || { echo "render_soak.sh: the warm-up leaves nothing to measure" >&2; exit 2; }
build=build/reliability
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHARDWICK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${RELIABILITY_JOBS:-4}" --target shardwick >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/shardwick-render-soak.XXXXXX")
echo '{"ads": {"offline": true}}' >"$work/offline.json"
shots=$(seq -s, 2 2 3000)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export XDG_CACHE_HOME="$work/cache"
"$build/shardwick" --autoplay --levels 13 --rounds 1000 --prefs "$work/prefs.json" \
  --config "$work/offline.json" --screenshot "$work/shots" --shot-at "$shots" --seconds 3000 \
  --window "$window" \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
start=$SECONDS base=0 peak=0 first=0 last=0
while kill -0 "$pid" 2>/dev/null && [ $((SECONDS - start)) -lt "$seconds" ]; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  if [ -n "$rss" ]; then
    [ "$first" -ne 0 ] || first=$rss
    last=$rss
    if [ $((SECONDS - start)) -ge "$warmup" ]; then
      [ "$base" -ne 0 ] || base=$rss
      [ "$rss" -le "$peak" ] || peak=$rss
    fi
  fi
  sleep 1
done
alive=false
if kill -0 "$pid" 2>/dev/null; then alive=true; kill "$pid"; fi
wait "$pid" 2>/dev/null || true
shots_taken=$(find "$work/shots" -name 'shot-*.png' 2>/dev/null | wc -l)
growth=$((peak - base))
mib() { awk -v k="$1" 'BEGIN { printf "%.2f MiB", k / 1024 }'; }
played=$(grep -c '^level ' "$work/out.txt" || true)
echo "render soak: $seconds s rendered at $window, $shots_taken screenshots, $played levels; resident memory $(mib "$first") at the" \
  "start, $(mib "$base") after $warmup s, at most $(mib "$peak") after that (growth $(mib "$growth")," \
  "limit $limit MiB), $(mib "$last") at the end"
if $alive && [ "$base" -gt 0 ] && [ "$growth" -le $((limit * 1024)) ]; then
  echo "render soak: passed"
  rm -rf "$work"
else
  echo "render soak: FAILED (the run's output is in $work)" >&2
  exit 1
fi
