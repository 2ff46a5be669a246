#!/usr/bin/env bash
# Builds the libraries the game links for WebAssembly from Debian 12's source packages, once,
# into a cache folder named after their versions; prints that folder (the prefix) last.
# RUNNER_WEB_CACHE overrides the cache's root (default ~/.cache/runner-web). Needs emscripten,
# cmake, ninja and dpkg-dev (tools/web_build.sh installs them).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${RUNNER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runner-web}"
jobs="${WEB_JOBS:-3}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
mkdir -p "$cache"

# The source packages (Debian's names), and the header-only libraries taken from the -dev
# packages installed on this machine (they hold no compiled code; of OpenAL Soft one header,
# below).
sources=(libsdl2 bullet freetype harfbuzz libogg libvorbis fribidi libunibreak libsodium)
header_packages=(nlohmann-json3-dev libstb-dev libtinygltf-dev libopenal-dev)

# A private apt state that lists the source packages of the mirrors this machine's apt names,
# so neither the system's sources nor its package lists change.
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
fi
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
if ! apt-get "${apt_options[@]}" update -qq >"$apt_dir/update.log" 2>&1; then
  # Offline: the lists of an earlier run still name the versions a built cache was made from.
  if ! ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
    cat "$apt_dir/update.log" >&2
    echo "web libs: cannot read Debian's source package lists" >&2
    exit 1
  fi
  echo "web libs: source lists not refreshed (offline?); using the earlier ones" >&2
fi

# The cache key: every source package's version, the header packages', the compiler's, and
# this recipe's own files.
versions="$(apt-get "${apt_options[@]}" source --print-uris "${sources[@]}" 2>/dev/null | grep -o "[^/' ]*\.dsc'" | tr -d "'")"
if [ "$(echo "$versions" | wc -l)" -ne "${#sources[@]}" ]; then
  echo "web libs: not every source package was found: ${sources[*]}; found: $versions" >&2
  exit 1
fi
headers_versions="$(dpkg-query -W "${header_packages[@]}")" || {
  echo "web libs: install ${header_packages[*]} first (tools/web_build.sh does)" >&2
  exit 1
}
emcc_version="$(emcc --version 2>/dev/null | head -1)"
key="$( (
  echo "$versions"
  echo "$headers_versions"
  echo "$emcc_version"
  cat "$here/build_libs.sh" "$here/libs/CMakeLists.txt"
) | sha256sum | cut -c1-16)"
prefix="$cache/libs-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "web libs: building into $prefix from:" >&2
echo "$versions" | sed 's/^/  /' >&2
# An interrupted build goes on from the last library it finished (each leaves a stamp).
work="$cache/work-$key"
mkdir -p "$work/src" "$prefix/include" "$prefix/lib"
if [ ! -f "$work/sources.done" ]; then
  rm -rf "$work/src" && mkdir -p "$work/src"
  (cd "$work/src" && apt-get "${apt_options[@]}" source -qq "${sources[@]}" >"$work/source.log" 2>&1) || {
    cat "$work/source.log" >&2
    exit 1
  }
  touch "$work/sources.done"
fi
src() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }
log="$work/build.log"
: >"$log"
echo "web libs: log in $log" >&2

# Configures, builds and installs one CMake project (quietly; the log keeps the output).
cmake_lib() {
  local name="$1" dir="$2"
  shift 2
  [ -f "$work/$name.done" ] && return 0
  echo "web libs: $name" >&2
  rm -rf "$work/build-$name"
  emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" >>"$log" 2>&1
  cmake --build "$work/build-$name" -j"$jobs" >>"$log" 2>&1
  cmake --install "$work/build-$name" >>"$log" 2>&1
  touch "$work/$name.done"
}

trap 'echo "web libs: failed; the last lines of $log:" >&2; tail -30 "$log" >&2' ERR

cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# Bullet: the collision world and its math only, single precision.
bullet="$(src bullet)"
if [ ! -f "$work/bullet.done" ]; then
  echo "web libs: bullet" >&2
  emcmake cmake -S "$bullet" -B "$work/build-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF >>"$log" 2>&1
  cmake --build "$work/build-bullet" -j"$jobs" --target BulletCollision LinearMath >>"$log" 2>&1
  find "$work/build-bullet" -name "libBulletCollision.a" -o -name "libLinearMath.a" | xargs -I{} cp {} "$prefix/lib/"
  (cd "$bullet/src" && find . -name "*.h" -exec install -D -m 644 {} "$prefix/include/bullet/{}" \;)
  touch "$work/bullet.done"
fi
cmake_lib freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib harfbuzz "$(src harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
  -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_GRAPHITE2=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIR_ft2build="$prefix/include/freetype2" \
  -DFREETYPE_INCLUDE_DIR_freetype2="$prefix/include/freetype2"
# libogg's type-size checks read a native binary, which a WebAssembly build does not make:
# the answers are wasm32's.
cmake_lib ogg "$(src libogg)" -DINSTALL_DOCS=OFF -DHAVE_INT16_SIZE=TRUE -DINT16_SIZE=2 -DHAVE_UINT16_SIZE=TRUE \
  -DUINT16_SIZE=2 -DHAVE_U_INT16_SIZE=TRUE -DU_INT16_SIZE=2 -DHAVE_INT32_SIZE=TRUE -DINT32_SIZE=4 \
  -DHAVE_UINT32_SIZE=TRUE -DUINT32_SIZE=4 -DHAVE_U_INT32_SIZE=TRUE -DU_INT32_SIZE=4 -DHAVE_INT64_SIZE=TRUE \
  -DINT64_SIZE=8 -DHAVE_SHORT_SIZE=TRUE -DSHORT_SIZE=2 -DHAVE_INT_SIZE=TRUE -DINT_SIZE=4 -DHAVE_LONG_SIZE=TRUE \
  -DLONG_SIZE=4 -DHAVE_LONG_LONG_SIZE=TRUE -DLONG_LONG_SIZE=8
cmake_lib vorbis "$(src libvorbis)" -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
cmake_lib c-libs "$here/libs" -DFRIBIDI_DIR="$(src fribidi)" -DUNIBREAK_DIR="$(src libunibreak)" \
  -DSODIUM_DIR="$(src libsodium)"

# The header-only libraries, as their packages lay them out.
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/include/stb "$prefix/include/"
cp /usr/include/tiny_gltf.h "$prefix/include/"
# Of OpenAL Soft's extension header, the loopback device's part (Emscripten's OpenAL has none of
# it; the engine asks for it by name at run time), over Emscripten's own OpenAL headers.
mkdir -p "$prefix/include/AL"
{
  printf '#pragma once\n#include <AL/al.h>\n#include <AL/alc.h>\n#ifndef ALC_APIENTRY\n#define ALC_APIENTRY\n#endif\n'
  awk '/^#ifndef ALC_SOFT_loopback/ { on = 1 } on { print; if (/^#if/) depth++; if (/^#endif/ && --depth == 0) exit }' \
    /usr/include/AL/alext.h
} >"$prefix/include/AL/alext.h"
trap - ERR

echo "$versions" >"$prefix/.complete"
echo "$headers_versions" >>"$prefix/.complete"
rm -rf "$work"
echo "$prefix"
