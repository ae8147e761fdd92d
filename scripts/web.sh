#!/usr/bin/env bash
# Builds the game for phones' browsers (WebAssembly + WebGL2) into build/web/ with Debian's
# emscripten, or serves that folder:
#
#   bash scripts/web.sh                 build build/web/ (page, .js, .wasm, packed assets,
#                                       manifest, icon, service worker, .gz beside each)
#   bash scripts/web.sh serve [--port N] [--host H]   serve build/web/ (default 127.0.0.1:8080)
#   bash scripts/web.sh test            build, then play it in headless Chromium shaped as a
#                                       phone (tests/web/test_web.py, with the stand-in
#                                       promotion server; scripts/test.sh runs this)
#
# SDL2, SDL2_mixer, Bullet, libogg, libvorbis and FreeType are built from their Debian sources
# (`apt-get source`) once and kept
# in ${XDG_CACHE_HOME:-~/.cache}/shardwick-web/<their versions and emcc's>, so a second build
# compiles only the game. WEB_JOBS sets the build's parallelism (default: the cores, at most 8).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${1:-}" = serve ]; then
  shift
  exec python3 "$root/tools/web_serve.py" --dir "$root/build/web" "$@"
fi
test_after=false
if [ "${1:-}" = test ]; then
  shift
  test_after=true
fi

# Debian's emscripten cannot find its JavaScript modules with the node on PATH without this.
export NODE_PATH=/usr/share/nodejs
jobs=${WEB_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

# The headers the game compiles as they are (json, GLM, CLI11, stb), the fonts, and the tools.
bash scripts/deps.sh emscripten dpkg-dev python3-websockets chromium

# apt-get source needs deb-src lines for the configured mirror; add them only where missing.
enable_deb_src() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    return
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "web.sh: apt-get source needs deb-src entries in the apt sources (run as root to add them)" >&2
    exit 1
  fi
  local changed=false f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    if grep -q '^Types:.*\bdeb\b' "$f" && ! grep -q '^Types:.*deb-src' "$f"; then
      sed -i -E 's/^(Types:.*\bdeb\b.*)$/\1 deb-src/' "$f"
      changed=true
    fi
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list &&
    ! grep -q '^deb-src ' /etc/apt/sources.list; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/shardwick-deb-src.list
    changed=true
  fi
  $changed || true
  apt-get update -qq
  if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
    echo "web.sh: no Debian source packages reachable after enabling deb-src" >&2
    exit 1
  fi
}

# The version apt would install of a binary package: the source version of the same upload.
candidate() { apt-cache policy "$1" | sed -n 's/^ *Candidate: //p'; }

enable_deb_src
sdl_version=$(candidate libsdl2-dev)
mixer_version=$(candidate libsdl2-mixer-dev)
bullet_version=$(candidate libbullet-dev)
ogg_version=$(candidate libogg-dev)
vorbis_version=$(candidate libvorbis-dev)
freetype_version=$(candidate libfreetype-dev)
emcc_version=$(emcc -dumpversion 2>/dev/null | head -n 1)
key="sdl2-${sdl_version}_mixer-${mixer_version}_bullet-${bullet_version}_ogg-${ogg_version}"
key+="_vorbis-${vorbis_version}_freetype-${freetype_version}_emcc-${emcc_version}"
key=${key//[^A-Za-z0-9._+-]/_}
cache="${XDG_CACHE_HOME:-$HOME/.cache}/shardwick-web/$key"
prefix="$cache/prefix"

# Unpacks the Debian source package NAME at VERSION into $cache/src/NAME and prints its folder.
fetch_source() {
  local name=$1 version=$2 dir="$cache/src/$1"
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$name=$version" >/dev/null 2>"$dir/apt.log") || {
      cat "$dir/apt.log" >&2
      exit 1
    }
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Runs a library's configure and build, its output kept in a log shown only on failure.
logged() {
  local log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web.sh: failed; the whole log is $log" >&2
    exit 1
  fi
}

build_sdl() {
  [ -f "$prefix/lib/libSDL2.a" ] && return
  local src log="$cache/sdl2.log"
  src=$(fetch_source libsdl2 "$sdl_version")
  echo "web.sh: building SDL2 $sdl_version from its Debian source" >&2
  : >"$log"
  logged "$log" emcmake cmake -S "$src" -B "$cache/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF -DSDL_TEST=OFF
  logged "$log" cmake --build "$cache/build/sdl2" -j "$jobs"
  logged "$log" cmake --install "$cache/build/sdl2"
}

build_mixer() {
  [ -f "$prefix/lib/libSDL2_mixer.a" ] && return
  local src log="$cache/mixer.log"
  src=$(fetch_source libsdl2-mixer "$mixer_version")
  echo "web.sh: building SDL2_mixer $mixer_version from its Debian source" >&2
  : >"$log"
  # WAV and OGG (the bundled stb_vorbis) are all the game's sounds need.
  logged "$log" emcmake cmake -S "$src" -B "$cache/build/mixer" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
  logged "$log" cmake --build "$cache/build/mixer" -j "$jobs"
  logged "$log" cmake --install "$cache/build/mixer"
}

build_bullet() {
  [ -f "$prefix/lib/libBulletDynamics.a" ] && return
  local src log="$cache/bullet.log"
  src=$(fetch_source bullet "$bullet_version")
  echo "web.sh: building Bullet $bullet_version from its Debian source" >&2
  : >"$log"
  logged "$log" emcmake cmake -S "$src" -B "$cache/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBULLET2_MULTITHREADING=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
  logged "$log" cmake --build "$cache/build/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  local lib
  for lib in LinearMath BulletCollision BulletDynamics; do
    cp "$(find "$cache/build/bullet" -name "lib$lib.a" | head -n 1)" "$prefix/lib/"
  done
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

# Ogg lengths are read with libvorbisfile, as on the desktop. CMake's type-size checks cannot
# read emscripten's output, so libogg is told wasm32's sizes.
ogg_sizes=()
for t in INT16:2 UINT16:2 INT32:4 UINT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
  ogg_sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
done
build_ogg() {
  [ -f "$prefix/lib/libogg.a" ] && return
  local src log="$cache/ogg.log"
  src=$(fetch_source libogg "$ogg_version")
  echo "web.sh: building libogg $ogg_version from its Debian source" >&2
  : >"$log"
  logged "$log" emcmake cmake -S "$src" -B "$cache/build/ogg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
    -DINSTALL_DOCS=OFF -DINSTALL_PKG_CONFIG_MODULE=OFF -DINSTALL_CMAKE_PACKAGE_MODULE=ON \
    "${ogg_sizes[@]}"
  logged "$log" cmake --build "$cache/build/ogg" -j "$jobs"
  logged "$log" cmake --install "$cache/build/ogg"
}

build_vorbis() {
  [ -f "$prefix/lib/libvorbisfile.a" ] && return
  local src log="$cache/vorbis.log"
  src=$(fetch_source libvorbis "$vorbis_version")
  echo "web.sh: building libvorbis $vorbis_version from its Debian source" >&2
  : >"$log"
  logged "$log" emcmake cmake -S "$src" -B "$cache/build/vorbis" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
  logged "$log" cmake --build "$cache/build/vorbis" -j "$jobs" --target vorbis vorbisfile
  mkdir -p "$prefix/lib" "$prefix/include/vorbis"
  local lib
  for lib in vorbis vorbisfile; do
    cp "$(find "$cache/build/vorbis" -name "lib$lib.a" | head -n 1)" "$prefix/lib/"
  done
  cp "$src"/include/vorbis/*.h "$prefix/include/vorbis/"
}

# Fonts are read by FreeType, as on the desktop; only its TrueType path is needed.
build_freetype() {
  [ -f "$prefix/lib/libfreetype.a" ] && return
  local src log="$cache/freetype.log"
  src=$(fetch_source freetype "$freetype_version")
  echo "web.sh: building FreeType $freetype_version from its Debian source" >&2
  : >"$log"
  logged "$log" emcmake cmake -S "$src" -B "$cache/build/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  logged "$log" cmake --build "$cache/build/freetype" -j "$jobs"
  logged "$log" cmake --install "$cache/build/freetype"
}

# The header-only libraries compile as Debian ships them; a folder of links to just those keeps
# the rest of the desktop's /usr/include out of the web build.
host_headers() {
  mkdir -p "$prefix/host-include"
  local d
  for d in nlohmann glm CLI stb; do
    ln -sfn "/usr/include/$d" "$prefix/host-include/$d"
  done
}

mkdir -p "$cache"
host_headers
build_sdl
build_mixer
build_bullet
build_ogg
build_vorbis
build_freetype
[ "${WEB_LIBS_ONLY:-}" = 1 ] && exit 0

# The game itself.
build=build/web-build
out=build/web
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHARDWICK_TESTS=OFF \
  -DSHARDWICK_WERROR="$werror" -DSHARDWICK_WEB_PREFIX="$prefix" >/dev/null
cmake --build "$build" -j "$jobs" --target shardwick
python3 tools/web_page.py --build "$build" --out "$out"
echo "web.sh: built $root/$out" >&2
if $test_after; then
  # The stand-in promotion server the browser fetches the catalogue from: a desktop program.
  promo=build/promo
  cmake -S . -B "$promo" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHARDWICK_TESTS=OFF \
    -DSHARDWICK_PROMO_SERVER=ON >/dev/null
  cmake --build "$promo" -j "$jobs" --target promo_server >/dev/null
  # Debian's python3 has python3-websockets; another python3 on PATH may not.
  exec /usr/bin/python3 tests/web/test_web.py --web "$out" \
    --promo-server "$promo/tools/promo_server/promo_server" "$@"
fi
