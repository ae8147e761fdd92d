#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it installs them with
# apt-get; otherwise it prints the one line to run and fails. A script that needs more than the
# build names its own packages as arguments (scripts/package.sh: dpkg-dev file).
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libsdl2-mixer-dev libbullet-dev libglm-dev nlohmann-json3-dev
  libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev libstb-dev libvorbis-dev libogg-dev
  libfreetype-dev fonts-dejavu-core libgles-dev libegl-dev
  libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libcli11-dev xvfb openssl
  python3 clang clang-format
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "Missing packages. Run: sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
