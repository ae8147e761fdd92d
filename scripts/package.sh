#!/usr/bin/env bash
# Builds the Debian package of the game: a Release build with Debian's build flags (hardening
# included) installed under /usr (games/shardwick, share/shardwick/assets, the desktop entry and
# its icon, the AppStream metainfo, the manual page, the copyright file and the changelog), its
# library dependencies computed by dpkg-shlibdeps. The package is then checked: lintian must
# report no error and no warning, and its desktop entry, metainfo and manual page must pass
# scripts/check_installed.sh. Prints the package's path; install it with `apt-get install ./FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh dpkg-dev file lintian desktop-file-utils appstream mandoc
build=build/package
# dpkg-buildflags with every hardening feature (bind-now among them) unless
# DEB_BUILD_MAINT_OPTIONS says otherwise; DEB_CXXFLAGS_APPEND and the like work as in any Debian
# build. CMake reads no CPPFLAGS (where _FORTIFY_SOURCE is), so they go in front of the
# compilers' flags.
flags() { DEB_BUILD_MAINT_OPTIONS="${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}" dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHARDWICK_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build" -j "${PACKAGE_JOBS:-6}"
(cd "$build" && rm -f shardwick_*.deb && cpack -G DEB >/dev/null)
deb="$(ls "$PWD/$build"/shardwick_*.deb)"

# Informational tags are shown too; any error or warning fails the package.
status=0
report="$(lintian --display-info --fail-on error,warning "$deb" 2>&1)" || status=$?
grep -v '^running with root privileges' <<<"$report" || true
if [ "$status" -ne 0 ]; then
  echo "package: lintian finds errors or warnings in $deb" >&2
  exit 1
fi
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
bash scripts/check_installed.sh "$unpacked"
echo "$deb"
