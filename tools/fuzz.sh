#!/usr/bin/env bash
# libFuzzer runs of the loaders: builds the fuzz targets in build-fuzz (clang, address and
# undefined-behaviour sanitizers), then fuzzes each TARGET for SECONDS (default 90), starting
# from its committed seeds in fuzz/corpus/TARGET and the shipped files of its kind. New inputs go
# to build-fuzz/corpus/TARGET, findings to build-fuzz/crashes/, each run's log to
# build-fuzz/logs/TARGET.log. Every target runs, whatever an earlier one found; a line a target
# reports its runs, coverage and findings, and the status is 1 when any target found something.
# With --replay, runs every seed once instead. With --parallel N, fuzzes N targets at once (one
# core each). With --keep-going, a run goes on past a finding (libFuzzer's fork mode) and counts
# them all. The test command runs `tools/fuzz.sh --parallel N 5` (a smoke run); the long run is
# `tools/fuzz.sh --parallel 3 600 model sound font`.
# Usage: tools/fuzz.sh [--replay] [--parallel N] [--keep-going] [SECONDS] [TARGET...]
#   targets: saved_data preferences content script model sound font replay
set -euo pipefail
cd "$(dirname "$0")/.."
replay=0
parallel=1
keep_going=0
while [ $# -gt 0 ]; do
  case "$1" in
    --replay) replay=1 ;;
    --parallel) parallel="$2"; shift ;;
    --keep-going) keep_going=1 ;;
    *) break ;;
  esac
  shift
done
seconds="${1:-90}"
[ $# -gt 0 ] && shift
all_targets=(saved_data preferences content script model sound font replay)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

# The longest input each target is given: past its largest seed (the runner model is 117 KB,
# the deep content seed 80 KB, the music 38 KB), so no seed is cut.
max_len() {
  case "$1" in
    content | model) echo 131072 ;;
    sound | font) echo 65536 ;;
    *) echo 16384 ;;
  esac
}
# Shipped files fed as seeds beside the committed ones. The fonts are left to the replay: at
# 760 KB a mutation mostly lands in an outline, so the committed subsets seed the fuzzing.
seeds() {
  echo "fuzz/corpus/$1"
  case "$1" in
    model) echo assets/models ;;
    sound) echo assets/audio ;;
    font) [ "$replay" = 1 ] && echo build-fuzz/built-content/fonts ;;
  esac
  return 0
}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNNER_BUILD_FUZZ=ON \
  -DRUNNER_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --parallel "${RUNNER_FUZZ_BUILD_JOBS:-6}" $(printf -- '--target fuzz_%s ' "${targets[@]}") >/dev/null

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"
mkdir -p build-fuzz/logs build-fuzz/crashes

# One target's run; its one-line report goes to build-fuzz/logs/TARGET.result.
run_target() {
  local t="$1" log="build-fuzz/logs/$1.log" result="build-fuzz/logs/$1.result" status=0
  local -a dirs
  mapfile -t dirs < <(seeds "$t")
  if [ "$replay" = 1 ]; then
    build-fuzz/fuzz/fuzz_"$t" -runs=0 "${dirs[@]}" >"$log" 2>&1 || status=$?
    echo "$t: replayed the seeds, $( [ $status = 0 ] && echo "no finding" || echo "FAILED (status $status, see $log)")" >"$result"
    return 0
  fi
  mkdir -p build-fuzz/corpus/"$t"
  local marker started=$SECONDS
  marker="$(mktemp)"
  local -a mode=()
  [ "$keep_going" = 1 ] && mode=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  build-fuzz/fuzz/fuzz_"$t" "${mode[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len "$t")" -print_final_stats=1 -artifact_prefix=build-fuzz/crashes/"$t"- \
    build-fuzz/corpus/"$t" "${dirs[@]}" >"$log" 2>&1 || status=$?
  local findings stats runs
  findings=$(find build-fuzz/crashes -name "$t-*" -newer "$marker" | wc -l)
  rm -f "$marker"
  stats=$(grep -E '^#[0-9]+' "$log" | grep 'cov:' | tail -1 || true)
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' | tail -1 || true)
  [ -z "$runs" ] && runs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$stats")
  echo "$t: ${runs:-?} runs in $((SECONDS - started)) s, $(grep -oE 'cov: [0-9]+' <<<"$stats" | tail -1 || echo 'cov: ?')," \
    "$(grep -oE 'ft: [0-9]+' <<<"$stats" | tail -1 || echo 'ft: ?'), corpus $(grep -oE 'corp: [0-9]+' <<<"$stats" |
      tail -1 | cut -d' ' -f2 || echo '?') inputs, findings $findings$( [ "$status" != 0 ] && echo " (status $status, see $log)")" >"$result"
}

for t in "${targets[@]}"; do
  [ -x build-fuzz/fuzz/fuzz_"$t" ] || { echo "fuzz: no target $t" >&2; exit 2; }
  rm -f build-fuzz/logs/"$t".result
  run_target "$t" &
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
done
wait

failed=0
for t in "${targets[@]}"; do
  cat build-fuzz/logs/"$t".result
  grep -qE 'findings [1-9]|FAILED|status' build-fuzz/logs/"$t".result && failed=1
done
exit "$failed"
