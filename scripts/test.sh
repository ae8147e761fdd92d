#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs them with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHARDWICK_SANITIZE=ON \
  -DSHARDWICK_WERROR="$werror" -DSHARDWICK_TESTS=ON >/dev/null
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 600)
# The web build, played in headless Chromium as a phone by touch (SHARDWICK_WEB_TESTS=0 skips it).
if [ "${SHARDWICK_WEB_TESTS:-1}" != 0 ]; then
  WEB_JOBS="$jobs" bash scripts/web.sh test
fi
