#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs (with sudo when not root), then configures
# and builds into build/ (or the folder given as $BUILD_DIR). Extra arguments go to CMake.
# SETUP_PROFILE=play installs what the game alone needs and builds the runner only (the play
# command); the default also installs the test, check and fuzz tools and builds every target.
# SETUP_NO_BUILD=1 stops after the packages; BUILD_TARGETS="a b" builds only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."

profile="${SETUP_PROFILE:-all}"
case "$profile" in
  play | all) ;;
  *)
    echo "setup: SETUP_PROFILE is \"play\" or \"all\", not \"$profile\"" >&2
    exit 2
    ;;
esac

# What building and running the game needs.
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev nlohmann-json3-dev libopenal-dev libstb-dev
  fonts-dejavu-core fonts-dejavu-extra libfontconfig-dev
  libfreetype-dev libharfbuzz-dev libsodium-dev libvorbis-dev
  libtinygltf-dev libfribidi-dev libunibreak-dev fonts-noto-core fonts-noto-cjk python3-fonttools
)
# What the tests, checks, benchmarks and fuzz targets add.
if [ "$profile" = "all" ]; then
  packages+=(
    libgtest-dev googletest libbenchmark-dev
    xvfb xauth clang-format
    openjdk-17-jdk-headless clang libclang-rt-14-dev
  )
fi

tools/install_packages.sh setup "${packages[@]}"

[ "${SETUP_NO_BUILD:-0}" = "1" ] && exit 0
build_dir="${BUILD_DIR:-build}"
profile_args=()
if [ "$profile" = "play" ]; then
  # No test programs: configuring them would ask for GoogleTest, which the game does not need.
  profile_args=(-DRUNNER_BUILD_TESTS=OFF)
  BUILD_TARGETS="${BUILD_TARGETS:-runner}"
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${profile_args[@]}" "$@"
targets=()
for t in ${BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build_dir" --parallel "${targets[@]}"
