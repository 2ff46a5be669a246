#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, then the same suite built with the
# address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

tools/setup.sh
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

if [ "${RUNNER_SKIP_SANITIZE:-0}" != "1" ]; then
  BUILD_DIR=build-sanitize BUILD_TYPE=Debug tools/setup.sh -DRUNNER_SANITIZE=ON
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --timeout 600
fi
