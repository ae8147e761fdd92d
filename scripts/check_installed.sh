#!/usr/bin/env bash
# Checks the installed files that desktops, software centres and man read: the desktop entry
# (desktop-file-validate), the AppStream metainfo alone and with the files it names
# (appstreamcli, offline: the screenshots' addresses are not fetched) and the manual page
# (mandoc -Tlint). Any complaint fails, informational ones too.
#
#   scripts/check_installed.sh ROOT              the files under ROOT/usr (a DESTDIR, an unpacked
#                                                package)
#   scripts/check_installed.sh --build [BUILD]   installs the Release build BUILD (default
#                                                build/release, the difficulty table's; configured
#                                                and built as far as needed) into a temporary ROOT
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh desktop-file-utils appstream mandoc

if [ "${1:-}" = "--build" ]; then
  build="${2:-build/release}"
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  jobs="$(nproc)"
  [ "$jobs" -gt 8 ] && jobs=8
  # What the install rules copy, and nothing else (the tests are not needed).
  cmake --build "$build" -j "$jobs" \
    --target shardwick shardwick_icon shardwick_manpage shardwick_changelog >/dev/null
  root="$(mktemp -d)"
  trap 'rm -rf "$root"' EXIT
  DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
elif [ $# -eq 1 ] && [ -d "$1" ]; then
  root="$1"
else
  echo "usage: check_installed.sh ROOT | --build [BUILD]" >&2
  exit 2
fi

failed=0
# Runs a checker; a failure, or anything it prints but appstreamcli's line of success, counts
# against the file (appstreamcli passes infos and pedantic notes, which are shown too).
check() {
  local what="$1" out
  shift
  if ! out="$("$@" 2>&1)" || [ -n "$(grep -v '^✔ Validation was successful\.$' <<<"$out")" ]; then
    echo "check_installed: $what:" >&2
    echo "$out" >&2
    failed=1
  fi
}
share="$root/usr/share"
check "desktop entry" desktop-file-validate "$share/applications/shardwick.desktop"
check "metainfo" appstreamcli validate --no-net --pedantic --explain --no-color \
  "$share/metainfo/com.game.shardwick.metainfo.xml"
# The whole tree as a software centre reads it: the metainfo with its desktop entry and icon.
check "installed tree" appstreamcli validate-tree --no-net --pedantic --explain --no-color "$root"
check "manual page" mandoc -Tlint "$share/man/man6/shardwick.6.gz"
[ "$failed" -eq 0 ] && echo "check_installed: desktop entry, metainfo and manual page are clean"
exit "$failed"
