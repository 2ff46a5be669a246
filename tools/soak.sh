#!/usr/bin/env bash
# Soak run: the built-in player plays LEVELS levels headless (default 5000) on the simulated
# clock; the runner's resident memory is sampled every 100 won levels, and the run fails when
# the process dies or the memory after the first 100 levels grows by more than GROWTH_KB.
# Usage: tools/soak.sh [LEVELS]   (BUILD_DIR=build, SEED=1, GROWTH_KB=2048)
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-5000}"
build="${BUILD_DIR:-build}"
seed="${SEED:-1}"
growth_limit="${GROWTH_KB:-2048}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Far more game time than the levels need: the script stops the run once they are won.
"$build/app/runner" --headless --autoplay --seconds $((levels * 600)) --seed "$seed" \
  --data-dir "$work/data" --log "$work/run.log" >/dev/null 2>"$work/stderr.txt" &
pid=$!
start=$(date +%s)
next=100
first_rss=""
max_growth=0
while :; do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && status=0 || status=$?
    echo "soak: the runner stopped on its own (status $status) before $levels levels" >&2
    tail -5 "$work/stderr.txt" >&2
    exit 1
  fi
  won=$(grep -c '^INFO VICTORY$' "$work/run.log" 2>/dev/null || true)
  won=${won:-0}
  if [ "$won" -ge "$next" ]; then
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    [ -z "$first_rss" ] && first_rss="$rss"
    growth=$((rss - first_rss))
    [ "$growth" -gt "$max_growth" ] && max_growth="$growth"
    echo "levels $won  rss ${rss} kB  growth since level 100: ${growth} kB  machine time $(($(date +%s) - start)) s"
    next=$((next + 100))
  fi
  [ "$won" -ge "$levels" ] && break
  sleep 0.2
done
kill "$pid"
wait "$pid" 2>/dev/null || true
lost=$(grep -c '^INFO GAME OVER' "$work/run.log" || true)
errors=$(grep -c '^ERROR' "$work/run.log" || true)
echo "soak: $levels levels won, $lost runs lost, $errors error lines, machine time $(($(date +%s) - start)) s," \
  "largest memory growth after level 100: ${max_growth} kB"
if [ "$max_growth" -gt "$growth_limit" ]; then
  echo "soak: memory grew by more than $growth_limit kB" >&2
  exit 1
fi
