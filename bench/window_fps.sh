#!/usr/bin/env bash
# Frames per second, the time between shown frames (p50, p90, p99, missed frames), each frame's
# work before pacing, the process's CPU time a frame and a second, draw calls and triangles of a
# typical level in the game window, under Xvfb with Mesa's software renderer at 540 x 960, and
# what the anti-aliasing governor and battery mode did. Usage:
# bench/window_fps.sh [SECONDS] [RUNNER OPTIONS...] (for instance --msaa 4 to keep 4x
# anti-aliasing for the whole run, or --battery for battery mode).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
data=$(mktemp -d)
log="$data/run.log"
xvfb-run -a -s "-screen 0 540x960x24" env LIBGL_ALWAYS_SOFTWARE=1 \
  build/app/runner --autoplay --seconds "$seconds" --seed 11 --data-dir "$data" --log "$log" "$@"
grep -E "Window frames|Process CPU|Frame pacing|Frame work|anti-aliasing|Anti-aliasing|Battery mode" "$log"
{ grep -c "VICTORY" "$log" || true; } | sed 's/^/victories: /'
rm -rf "$data"
