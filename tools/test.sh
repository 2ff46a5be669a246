#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the same suite built with the
# address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

tools/setup.sh
tools/check_format.sh
tools/check_layers.sh
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

# The JNI bridge to Android classes, exercised against the host JDK (installed by setup.sh)
# with stand-ins for Android's classes. A missing JDK is a failure, not a skip.
javac_path="$(command -v javac || true)"
if [ -z "$javac_path" ]; then
  echo "test: no JDK found (javac), though setup.sh installs openjdk-17-jdk-headless" >&2
  exit 1
fi
jdk="$(dirname "$(dirname "$(readlink -f "$javac_path")")")"
JAVA_HOME="$jdk" cmake -S . -B build-jni -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_BUILD_JNI=ON >/dev/null
cmake --build build-jni --target engine_tests toolkit_tests --parallel "$jobs"
for exe in engine_tests toolkit_tests; do
  JAVA_HOME="$jdk" build-jni/tests/$exe --gtest_filter='*Jni*'
done

# The Android code paths and the app's Java code, compiled without the Android SDK.
tools/check_android.sh

# The phone's processor: the tree cross-built for 64-bit ARM and its tests run under qemu
# (smoke mode, bounded so CI stays within its budget; tools/arm64_test.sh --full for all).
RUNNER_ARM64_JOBS="$jobs" tools/arm64_test.sh --smoke

if [ "${RUNNER_SKIP_SANITIZE:-0}" != "1" ]; then
  BUILD_DIR=build-sanitize BUILD_TYPE=Debug tools/setup.sh -DRUNNER_SANITIZE=ON
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --timeout 600
fi
