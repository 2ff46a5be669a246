#!/usr/bin/env bash
# The process's CPU time a second (getrusage, all threads) in the game window in normal and in
# battery mode, runs alternating so both see the same machine, with the load before each run
# and battery mode's share of the normal cost. Usage: bench/battery_cpu.sh [SECONDS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
runs="${2:-3}"
normal=()
battery=()
for i in $(seq "$runs"); do
  for mode in normal battery; do
    load=$(cut -d' ' -f1 /proc/loadavg)
    extra=()
    [ "$mode" = battery ] && extra=(--battery)
    out=$(bench/window_fps.sh "$seconds" "${extra[@]}" 2>/dev/null)
    cpu=$(sed -n 's/.*Process CPU: .* a frame, \([0-9.]*\) ms a second.*/\1/p' <<<"$out")
    fps=$(sed -n 's/.*Window frames: .* s, \([0-9.]*\) fps.*/\1/p' <<<"$out")
    p90=$(sed -n 's/.*Frame pacing: .*p90 \([0-9.]*\) ms.*/\1/p' <<<"$out")
    echo "$mode run $i: load $load, $fps fps, p90 $p90 ms between frames, CPU $cpu ms a second"
    if [ "$mode" = normal ]; then normal+=("$cpu"); else battery+=("$cpu"); fi
  done
done
python3 - "${normal[*]}" "${battery[*]}" <<'PY'
import statistics, sys
n = [float(x) for x in sys.argv[1].split()]
b = [float(x) for x in sys.argv[2].split()]
print(f"median CPU a second: normal {statistics.median(n):.0f} ms, battery {statistics.median(b):.0f} ms, "
      f"battery/normal {statistics.median(b) / statistics.median(n):.2f}")
PY
