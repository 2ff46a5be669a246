#!/usr/bin/env bash
# Frames per second, CPU time per frame and draw calls of a typical level in the game window,
# under Xvfb with Mesa's software renderer at 540 x 960. Usage: bench/window_fps.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
data=$(mktemp -d)
log="$data/run.log"
xvfb-run -a -s "-screen 0 540x960x24" env LIBGL_ALWAYS_SOFTWARE=1 \
  build/app/runner --autoplay --seconds "$seconds" --seed 11 --data-dir "$data" --log "$log"
grep "Window frames" "$log"
grep -c "VICTORY" "$log" | sed 's/^/victories: /'
rm -rf "$data"
