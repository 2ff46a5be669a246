#!/usr/bin/env bash
# Fails on an include that points up the engine's folder order (lowest first):
#   math → core → events → assets → platform → physics | anim | render | audio → model → ui
# Folders of one rank (physics, anim, render, audio) do not include each other either. The
# layers above the engine (toolkit, game, app) are kept apart by their CMake include roots.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A rank=([math]=0 [core]=1 [events]=2 [assets]=3 [platform]=4 [physics]=5 [anim]=5 [render]=5 [audio]=5 [model]=6 [ui]=7)
bad=0
while IFS= read -r file; do
  dir=${file#engine/}
  dir=${dir%%/*}
  [ -n "${rank[$dir]+x}" ] || continue
  while IFS= read -r inc; do
    [ -n "${rank[$inc]+x}" ] || { echo "layers: $file includes engine/$inc/, a folder outside the order" >&2; bad=1; continue; }
    if [ "$inc" != "$dir" ] && [ "${rank[$inc]}" -ge "${rank[$dir]}" ]; then
      echo "layers: $file (engine/$dir) includes engine/$inc/, which stands above or beside it" >&2
      bad=1
    fi
  done < <(grep -oE '^#include "engine/[a-z]+/' "$file" | sed -E 's|.*engine/([a-z]+)/|\1|' | sort -u)
done < <(git ls-files -co --exclude-standard 'engine/*/*.h' 'engine/*/*.cpp' 'engine/*/*/*.h' 'engine/*/*/*.cpp')
[ $bad -eq 0 ] && echo "layers: engine includes follow the folder order"
exit $bad
