#!/usr/bin/env bash
# Sets up, builds and runs every test: the JNI bridge tests and the level checker in the
# optimized build, the persistence tests under the thread sanitizer, the check of the Android
# code paths, the ARM build under qemu (smoke mode), then the suite built with the address and
# undefined-behaviour sanitizers, which also replays the fuzz corpus. Each test runs once: the
# end-to-end tests, which start the optimized runner as a player gets it and take minutes in a
# sanitized one, in the optimized build; the others, in process, in the sanitized build. With
# RUNNER_SKIP_SANITIZE=1 all run in the optimized build. The unit test executables run in one
# process each with their tests shuffled and repeated, so a test that leaks state into the next
# one fails (in the sanitized build that is their only run; in the optimized one it follows ctest).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
sanitize=1
[ "${RUNNER_SKIP_SANITIZE:-0}" = "1" ] && sanitize=0

# The unit test executables of a build folder once more, each in one process, its tests shuffled
# and run twice: ctest gives every test a process of its own, so only here would a test that
# leaves state behind for the next one fail.
# The game's tests, the longest by far, run in two shards side by side.
shuffled_twice() {
  {
    for exe in engine_tests toolkit_tests sdks_tests; do printf '%s/tests/%s\n' "$1" "$exe"; done
    printf 'GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=%s %s/tests/game_tests\n' 0 "$1" 1 "$1"
  } | xargs -P "$jobs" -I{} sh -c 'env {} --gtest_shuffle --gtest_repeat=2 --gtest_brief=1'
}

SETUP_NO_BUILD=1 tools/setup.sh
# The JNI bridge's tests against the JDK setup.sh installs (with stand-ins for Android's
# classes): a missing JDK is a failure, not a skip.
javac_path="$(command -v javac || true)"
if [ -z "$javac_path" ]; then
  echo "test: no JDK found (javac), though setup.sh installs openjdk-17-jdk-headless" >&2
  exit 1
fi
targets="runner jni_tests e2e_tests"
[ "$sanitize" = "0" ] && targets=""
JAVA_HOME="$(dirname "$(dirname "$(readlink -f "$javac_path")")")" BUILD_TARGETS="$targets" \
  tools/setup.sh -DRUNNER_BUILD_JNI=ON -DRUNNER_BUILD_TESTS=ON
tools/check_format.sh
tools/check_layers.sh
tools/check_listeners.sh
tools/check_test_globals.sh
tools/check_links.sh
tools/check_screenshots.sh
if [ "$(build/tests/jni_tests --gtest_list_tests | grep -c '^  ')" -eq 0 ]; then
  echo "test: the JNI tests are missing from the build" >&2
  exit 1
fi
build/tests/jni_tests --gtest_shuffle --gtest_repeat=2 --gtest_brief=1
if [ "$sanitize" = "1" ]; then
  ctest --test-dir build -L '^e2e_tests$' --output-on-failure --parallel "$jobs" --timeout 300
fi

# The level checker over the first ten levels and every section on its own: fails when the
# built-in player cannot pass one of them.
build/app/runner --check-levels 1-10 --seed 11 --data-dir "$(mktemp -d)"
build/app/runner --check-sections --seed 11 --data-dir "$(mktemp -d)"

# The background save writer under the thread sanitizer: only the persistence tests, in an
# executable of their own.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_TSAN=ON >/dev/null
cmake --build build-tsan --target persistence_tsan_tests --parallel
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/persistence_tsan_tests --gtest_brief=1

# The Android code paths and the app's Java code, compiled without the Android SDK.
tools/check_android.sh

# The phone's processor: the tree cross-built for 64-bit ARM and its tests run under qemu
# (smoke mode, bounded so CI stays within its budget; tools/arm64_test.sh --full for all).
RUNNER_ARM64_JOBS="$jobs" tools/arm64_test.sh --smoke

# The suite. The sanitizer build also replays every fuzz seed through its loader once (FuzzCorpus.*
# tests), then each fuzz target gets a short libFuzzer run (tools/fuzz.sh SECONDS for longer).
if [ "$sanitize" = "1" ]; then
  # Only what its tests run: not the runner and the end-to-end tests (run above).
  BUILD_DIR=build-sanitize BUILD_TYPE=Debug \
    BUILD_TARGETS="engine_tests toolkit_tests sdks_tests game_tests fuzz_saved_data fuzz_preferences fuzz_content fuzz_script fuzz_model fuzz_sound fuzz_font fuzz_replay" \
    tools/setup.sh -DRUNNER_SANITIZE=ON -DRUNNER_BUILD_E2E=OFF
  # Every unit test twice under the sanitizers, shuffled within its executable: the same tests
  # ctest would run once each, and the run that shows no test leaks state into the next.
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 shuffled_twice build-sanitize
  RUNNER_FUZZ_BUILD_JOBS="$jobs" tools/fuzz.sh --parallel "$jobs" 5
else
  ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300
  shuffled_twice build
fi
