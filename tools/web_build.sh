#!/usr/bin/env bash
# Builds the game for the browser: installs what it needs (with sudo when not root), builds the
# libraries once from Debian's source packages into a cache (tools/web/build_libs.sh;
# RUNNER_WEB_CACHE moves it), then the game into build-web/ (or $WEB_BUILD_DIR): index.html
# with index.js, index.wasm, index.data (the content) and sw.js (the offline copy) beside it.
# WEB_JOBS sets the build's parallel jobs (3); WEB_BENCH=1 also builds the portable timing
# programs as pages (build-web/bench/). Extra arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  emscripten cmake ninja-build dpkg-dev xz-utils bzip2 python3 python3-fonttools
  nlohmann-json3-dev libstb-dev libtinygltf-dev libopenal-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-noto-core fonts-noto-cjk
)
tools/install_packages.sh "web build" "${packages[@]}"
# Emscripten's tools run on node with Debian's own node modules (acorn and the like).
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
export WEB_JOBS="${WEB_JOBS:-3}"

prefix="$(tools/web/build_libs.sh | tail -1)"
build_dir="${WEB_BUILD_DIR:-build-web}"
targets=(--target runner)
bench=OFF
if [ "${WEB_BENCH:-0}" = "1" ]; then
  bench=ON
  targets+=(--target PhysicsStepTiming)
fi
emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUNNER_WEB_LIBS="$prefix" \
  -DRUNNER_BUILD_TESTS=OFF -DRUNNER_BUILD_E2E=OFF -DRUNNER_BUILD_BENCH="$bench" "$@" >"$build_dir.configure.log" 2>&1 || {
  cat "$build_dir.configure.log" >&2
  exit 1
}
rm -f "$build_dir.configure.log"
cmake --build "$build_dir" -j"$WEB_JOBS" "${targets[@]}"

# The offline copy is named after the build's files, so a new build replaces it.
version="$(cat "$build_dir"/index.{html,js,wasm,data} | sha256sum | cut -c1-16)"
sed "s/@RUNNER_WEB_VERSION@/$version/" tools/web/sw.js >"$build_dir/sw.js"
for f in index.html index.js index.wasm index.data; do
  printf "web build: %-11s %6d KiB (%d KiB compressed)\n" "$f" $(($(stat -c %s "$build_dir/$f") / 1024)) \
    $(($(gzip -9 -c "$build_dir/$f" | wc -c) / 1024))
done
echo "web build: $build_dir/index.html (serve it with tools/web_serve.sh)"
