#!/usr/bin/env bash
# Cross-builds the engine, toolkit and game libraries, their tests and the runner for 64-bit ARM
# Linux (a phone's processor) and runs the tests and a headless --autoplay run under qemu.
#
#   tools/arm64_test.sh [--smoke | --full]
#
# --smoke (what tools/test.sh runs): the libraries, the runner and the engine's tests (maths,
#   physics, content, files: where processors differ), and a 120 s autoplay session
#   (--seconds 120 --seed 11), which runs the toolkit and the game; each step bounded by `timeout`.
# --full (the default): every test executable and every test, and a ten-minute autoplay
#   session (--seconds 600 --seed 11).
# Both compare the session's VICTORY / GAME OVER lines with the same session played by the
# host build (build/app/runner, when it exists): the same seed must win the same levels; and
# both play a replay the host build records, which must give the host's trace frame for frame.
# The whole-game window tests (GoldenLook, MainMenuWindow) are left out: see below.
# Installs what it needs on Debian 12: the cross compiler, qemu's user mode and the arm64
# builds of the -dev packages (multiarch, beside the amd64 ones).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=full
case "${1:-}" in
  --smoke) mode=smoke ;;
  --full | "") mode=full ;;
  *)
    echo "usage: $0 [--smoke | --full]" >&2
    exit 2
    ;;
esac
jobs="${RUNNER_ARM64_JOBS:-$(nproc)}"
build_dir="${RUNNER_ARM64_BUILD_DIR:-build-arm64}"
# No -L prefix: the programs start with the arm64 C library's own loader
# (/lib/ld-linux-aarch64.so.1 from libc6:arm64, which the -dev:arm64 packages pull in), so the
# loader and libc.so.6 always come from the same glibc build. The cross compiler's copy under
# /usr/aarch64-linux-gnu is an older build of that glibc (2.36-8cross1 against 2.36-9+deb12u*);
# its loader with the multiarch libc (found first, in /lib/aarch64-linux-gnu) disagree on the
# loader's private data, and the first pthread_create (OpenAL's thread, while the game loads)
# walks the loader's list of cached thread stacks for ever.
emulator=(qemu-aarch64)

host_packages=(cmake ninja-build g++-aarch64-linux-gnu qemu-user)
# The arm64 builds of the libraries tools/setup.sh installs for the host.
arm_packages=(
  libsdl2-dev:arm64 libgles-dev:arm64 libegl-dev:arm64 libbullet-dev:arm64 libopenal-dev:arm64
  libstb-dev:arm64 libfontconfig-dev:arm64 libgtest-dev:arm64 libfreetype-dev:arm64
  libharfbuzz-dev:arm64 libsodium-dev:arm64 libvorbis-dev:arm64 libfribidi-dev:arm64
)
# Debian 12's line-breaking library is not multiarch (it lives in /usr/lib, not in the
# architecture's folder): its arm64 build would replace the host's. It is unpacked into the
# build folder instead, and the ARM programs find it there (the build's run path).
unibreak_packages=(libunibreak1:arm64 libunibreak-dev:arm64)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
for p in "${host_packages[@]}" "${arm_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "arm64: installing ${missing[*]}"
  # One package manager at a time on a machine shared by several builds.
  $sudo flock /tmp/apt.lock bash -c '
    set -e
    dpkg --print-foreign-architectures | grep -qx arm64 || dpkg --add-architecture arm64
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"' _ "${missing[@]}"
fi

deps="$PWD/$build_dir/deps"
if [ ! -f "$deps/usr/lib/pkgconfig/libunibreak.pc" ]; then
  mkdir -p "$deps/debs"
  (cd "$deps/debs" && apt-get download -qq "${unibreak_packages[@]}" 2>/dev/null) || {
    echo "arm64: could not download ${unibreak_packages[*]}" >&2
    exit 1
  }
  for deb in "$deps"/debs/*.deb; do dpkg-deb -x "$deb" "$deps"; done
  sed -i "s|^prefix=.*|prefix=$deps/usr|" "$deps/usr/lib/pkgconfig/libunibreak.pc"
fi
export PKG_CONFIG_PATH="$deps/usr/lib/pkgconfig"

# The loader and the C library must be one build (see emulator above): a thread started under
# a mismatched pair never returns, so check it before minutes of tests hang on it.
loader_package="$(dpkg-query -S /lib/aarch64-linux-gnu/ld-linux-aarch64.so.1 2>/dev/null | cut -d: -f1,2)"
libc_package="$(dpkg-query -S /lib/aarch64-linux-gnu/libc.so.6 2>/dev/null | cut -d: -f1,2)"
if [ -z "$loader_package" ] || [ "$loader_package" != "$libc_package" ]; then
  echo "arm64: the arm64 loader ($loader_package) and C library ($libc_package) are not one package" >&2
  exit 1
fi

# RelWithDebInfo's optimisation without its debug information, which only slows the build: the
# code generated is what the host build runs, so a difference in play is the processor's.
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/tools/cmake/aarch64-linux-gnu.cmake" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" >/dev/null
# The test executables take most of the build (GoogleTest is heavy to compile): the smoke run
# builds only the engine's.
targets=()
[ "$mode" = smoke ] && targets=(--target runner engine_tests)
started=$SECONDS
timeout 2400 cmake --build "$build_dir" --parallel "$jobs" "${targets[@]}"
echo "arm64: cross build took $((SECONDS - started)) s"

# Drawing and sound run under qemu too, on the offscreen SDL window and OpenAL Soft's null
# output (the loopback device the sound tests mix on needs no output). Mesa draws with softpipe:
# llvmpipe's code generator crashes under qemu's user mode (segmentation fault at the first
# context), while softpipe, without one, draws the engine's window tests in about 40 s.
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null GALLIUM_DRIVER=softpipe
# Left out: the whole-game window runs of the e2e tests (GoldenLook, MainMenuWindow). They draw
# hundreds of full frames, and an emulated software renderer takes minutes for each test
# (MainMenuWindow over 4 min, GoldenLook's first over 8 min); their goldens are also made
# with llvmpipe, which softpipe need not match pixel for pixel. The host runs them.
excluded='GoldenLook*:MainMenuWindow.*'
started=$SECONDS
if [ "$mode" = smoke ]; then
  timeout 600 "${emulator[@]}" "$build_dir/tests/engine_tests" --gtest_filter="-$excluded" --gtest_brief=1
else
  # ctest runs every executable through the toolchain's emulator (qemu).
  timeout 3000 ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" --timeout 900 \
    -E '^(GoldenLook|MainMenuWindow)[./]'
fi
echo "arm64: tests under qemu took $((SECONDS - started)) s"

# One headless session on both processors with the same seed.
seconds=600
[ "$mode" = smoke ] && seconds=120
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
session=(--headless --autoplay --seconds "$seconds" --seed 11)
started=$SECONDS
timeout $((seconds + 300)) "${emulator[@]}" "$build_dir/app/runner" "${session[@]}" --data-dir "$scratch/arm-data" \
  --log "$scratch/arm.log"
echo "arm64: a ${seconds} s autoplay session under qemu took $((SECONDS - started)) s"
results() { grep -E '^INFO (VICTORY|GAME OVER)$|Autoplay: game over' "$1" || true; }
results "$scratch/arm.log" >"$scratch/arm.results"
if ! grep -qx 'INFO VICTORY' "$scratch/arm.results"; then
  echo "arm64: the autoplay session won no level on ARM" >&2
  exit 1
fi
if [ -x build/app/runner ]; then
  build/app/runner "${session[@]}" --data-dir "$scratch/host-data" --log "$scratch/host.log"
  results "$scratch/host.log" >"$scratch/host.results"
  if ! diff -u "$scratch/host.results" "$scratch/arm.results"; then
    echo "arm64: the same seed ended levels differently on the host and on ARM (diff above)" >&2
    exit 1
  fi
  echo "arm64: both processors played the same session: $(grep -c VICTORY "$scratch/arm.results") won," \
    "$(grep -c 'GAME OVER' "$scratch/arm.results") lost"
  # Every other line too, but for what differs between any two runs: the data folder's name,
  # and the wall-clock times and random session ids of the analytics lines.
  same_play() {
    grep -v '^INFO Data folder\|^INFO Loading' "$1" |
      sed -E 's/"time":"[^"]*"/"time":_/g; s/"session":"[^"]*"/"session":_/g; s/session [0-9a-f]+/session _/'
  }
  if diff <(same_play "$scratch/host.log") <(same_play "$scratch/arm.log") >/dev/null; then
    echo "arm64: the two logs are identical line for line (clock times and session ids aside)"
  else
    echo "arm64: the logs differ outside the level results"
  fi
  # One replay recorded by the host build and played under qemu: the same steps and input must
  # play the same frames, to the trace's last digit.
  printf 'wait 0.3\nstart\nawait GameUI/GameOver/Respawn/ReviveButton 20\ntap GameUI/GameOver/Respawn/ReviveButton\nwait 2\nhold 1.0 200 300\nwait 3\n' \
    >"$scratch/replay-script.txt"
  build/app/runner --headless --seed 5 --seconds 20 --ads-seconds 1 --script "$scratch/replay-script.txt" \
    --data-dir "$scratch/host-replay-data" --record "$scratch/host.replay" --trace "$scratch/host-replay.jsonl"
  timeout 600 "${emulator[@]}" "$build_dir/app/runner" --headless --replay "$scratch/host.replay" \
    --trace "$scratch/arm-replay.jsonl"
  if ! cmp -s "$scratch/host-replay.jsonl" "$scratch/arm-replay.jsonl"; then
    echo "arm64: the host's replay played differently on ARM; the first frames that differ:" >&2
    diff "$scratch/host-replay.jsonl" "$scratch/arm-replay.jsonl" | head -6 >&2
    exit 1
  fi
  echo "arm64: the host's replay ($(wc -l <"$scratch/host-replay.jsonl") frames, $(wc -c <"$scratch/host.replay")" \
    "bytes) played the same trace on ARM"
else
  echo "arm64: no host build at build/app/runner; the session and the replay were not compared"
fi
