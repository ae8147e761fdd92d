#!/usr/bin/env bash
# Builds the Debian package of the game: a Release build installed under /usr (bin/shardwick,
# share/shardwick/assets, the desktop entry and its icon), its library dependencies computed by
# dpkg-shlibdeps. Prints the package's path; install it with `apt-get install ./FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh dpkg-dev file
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHARDWICK_TESTS=OFF >/dev/null
cmake --build "$build" -j "${PACKAGE_JOBS:-6}"
(cd "$build" && rm -f shardwick_*.deb && cpack -G DEB >/dev/null)
ls "$PWD/$build"/shardwick_*.deb
