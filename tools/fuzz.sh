#!/usr/bin/env bash
# libFuzzer runs of the loaders: builds build-fuzz (clang, address and undefined-behaviour
# sanitizers), then fuzzes each TARGET for SECONDS (default 90), starting from the committed
# seeds in fuzz/corpus/TARGET. New inputs go to build-fuzz/corpus/TARGET, crashes to
# build-fuzz/crashes/. With --replay, runs every committed seed once instead (the test command).
# Usage: tools/fuzz.sh [--replay] [SECONDS] [TARGET...]
#   targets: saved_data preferences content script
set -euo pipefail
cd "$(dirname "$0")/.."
replay=0
if [ "${1:-}" = "--replay" ]; then
  replay=1
  shift
fi
seconds="${1:-90}"
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(saved_data preferences content script)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_BUILD_FUZZ=ON \
  -DRUNNER_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --parallel >/dev/null

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  if [ "$replay" = 1 ]; then
    build-fuzz/fuzz/fuzz_"$t" -runs=0 fuzz/corpus/"$t" 2>&1 | tail -1
  else
    mkdir -p build-fuzz/corpus/"$t" build-fuzz/crashes
    build-fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
      -artifact_prefix=build-fuzz/crashes/"$t"- build-fuzz/corpus/"$t" fuzz/corpus/"$t" 2>&1 | tail -3
  fi
done
