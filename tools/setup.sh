#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs (with sudo when not root), then configures
# and builds into build/ (or the folder given as $BUILD_DIR). Extra arguments go to CMake.
# SETUP_NO_BUILD=1 stops after the packages; BUILD_TARGETS="a b" builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev nlohmann-json3-dev libopenal-dev libstb-dev
  fonts-dejavu-core libfontconfig-dev
  libgtest-dev googletest libbenchmark-dev
  xvfb xauth clang-format
  libfreetype-dev libharfbuzz-dev libsodium-dev libvorbis-dev
  openjdk-17-jdk-headless clang libclang-rt-14-dev
  libtinygltf-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "${SETUP_NO_BUILD:-0}" = "1" ] && exit 0
build_dir="${BUILD_DIR:-build}"
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build_dir" --parallel "${targets[@]}"
