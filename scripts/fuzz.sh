#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs each for SECONDS (default
# 30) from seed corpora made of the game's own files. Usage: scripts/fuzz.sh [SECONDS [TARGET...]]
# Set FUZZ_PARALLEL=1 to run the targets side by side (one process each). Findings go to
# build/fuzz/findings/TARGET/; the run fails on any crash, hang (10 s per input) or leak.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
seconds="${1:-30}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_scene fuzz_settings fuzz_prefs fuzz_script fuzz_catalogue fuzz_picture fuzz_sound
  fuzz_font fuzz_glyph_cache fuzz_anim)

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSHARDWICK_FUZZ=ON -DSHARDWICK_TESTS=OFF >/dev/null
cmake --build build/fuzz -j "$(( $(nproc) > 8 ? 8 : $(nproc) ))" --target "${targets[@]}"

# Seeds: the game's own files of each kind, copied afresh so findings never mix with them.
seed() {
  local target="$1"; shift
  mkdir -p "build/fuzz/corpus/$target"
  cp "$@" "build/fuzz/corpus/$target/"
}
seed fuzz_scene assets/scenes/mainmenu.scene.json assets/prefabs/*.json
seed fuzz_settings assets/settings.default.json
seed fuzz_prefs fuzz/seeds/prefs/*
seed fuzz_script fuzz/seeds/script/*
seed fuzz_catalogue fuzz/net/corpus/catalogue/*
seed fuzz_picture fuzz/net/corpus/picture/*
seed fuzz_sound fuzz/seeds/sound/*
seed fuzz_font assets/fonts/*.ttf
seed fuzz_glyph_cache fuzz/seeds/glyph_cache/*
seed fuzz_anim assets/anim/*.json

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
run() {
  local target="$1" status
  mkdir -p "build/fuzz/findings/$target"
  "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$target/" \
    "build/fuzz/corpus/$target" >"build/fuzz/$target.log" 2>&1 && status=0 || status=$?
  local runs
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$target.log" | grep -o '[0-9]*$' || true)"
  echo "$target: ${runs:-0} executions in ${seconds} s, exit status $status (log build/fuzz/$target.log)"
  return $status
}
failed=0
if [ "${FUZZ_PARALLEL:-0}" = "1" ]; then
  pids=()
  for t in "${targets[@]}"; do run "$t" & pids+=($!); done
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
else
  for t in "${targets[@]}"; do run "$t" || failed=1; done
fi
exit $failed
