#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the persistence tests under the thread
# sanitizer, a replay of the fuzz corpus, then the same suite built with the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

tools/setup.sh
tools/check_format.sh
tools/check_layers.sh
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

# The level checker over the first ten levels and every section on its own: fails when the
# built-in player cannot pass one of them.
build/app/runner --check-levels 1-10 --seed 11 --data-dir "$(mktemp -d)"
build/app/runner --check-sections --seed 11 --data-dir "$(mktemp -d)"

# The JNI bridge to Android classes, exercised against the host JDK when one is installed.
if command -v javac >/dev/null 2>&1; then
  jdk="$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")"
  JAVA_HOME="$jdk" cmake -S . -B build-jni -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_BUILD_JNI=ON >/dev/null
  cmake --build build-jni --target toolkit_tests --parallel
  build-jni/tests/toolkit_tests --gtest_filter='*Jni*'
else
  echo "test: no JDK found (javac); the JNI bridge tests are skipped"
fi

# The background save writer under the thread sanitizer: only the persistence tests, kept short.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_TSAN=ON >/dev/null
cmake --build build-tsan --target toolkit_tests --parallel
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/toolkit_tests --gtest_brief=1 \
  --gtest_filter='SavedDataController*:PersitantDataUtils*'

# Every committed fuzz seed through its loader once, under the address and undefined-behaviour
# sanitizers (tools/fuzz.sh SECONDS fuzzes for longer).
tools/fuzz.sh --replay

if [ "${RUNNER_SKIP_SANITIZE:-0}" != "1" ]; then
  BUILD_DIR=build-sanitize BUILD_TYPE=Debug tools/setup.sh -DRUNNER_SANITIZE=ON
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --timeout 600
fi
