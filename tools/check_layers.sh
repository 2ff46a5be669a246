#!/usr/bin/env bash
# Fails on an include that points up a layer's folder order. Each layer's folders stand in one
# order, lowest first; a folder includes only its own and lower ones, and folders of one rank
# (written a | b) do not include each other either. The layers themselves (engine → toolkit →
# game → app) are kept apart by their CMake include roots.
#   engine:  math → core → events → assets → platform → physics | anim | render | audio → model → ui
#   toolkit: the shared headers at its root → abtests | ads | audio | camera | fsm | inventory
#            | localization | math | persistence | pooling | random | rating | screen | version
#            | vibration → fx | ui
#   game:    core/def (the run's vocabulary) | replay (a session's recorded input) → core/level | core/obstacles → core/runner
#            → core/run → app → fx | sdk → ui → autoplay
# The type registrations at each layer's root (EngineTypes, ToolkitTypes, GameTypes) name every
# type and stand above all folders.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A engine_rank=([math]=0 [core]=1 [events]=2 [assets]=3 [platform]=4 [physics]=5 [anim]=5 [render]=5
  [audio]=5 [model]=6 [ui]=7)
declare -A toolkit_rank=([.]=0 [abtests]=1 [ads]=1 [audio]=1 [camera]=1 [fsm]=1 [inventory]=1 [localization]=1
  [math]=1 [persistence]=1 [pooling]=1 [random]=1 [rating]=1 [screen]=1 [version]=1 [vibration]=1 [fx]=2 [ui]=2)
declare -A game_rank=([core/def]=0 [replay]=0 [core/level]=1 [core/obstacles]=1 [core/runner]=2 [core/run]=3
  [app]=4 [fx]=5 [sdk]=5 [ui]=6 [autoplay]=7)

# Includes against the order that stand on purpose, as "file include": fields that the scene
# data names, whose type lives higher up.
allowed=(
  # The obstacle controller's "app" field: the run's events are reached through the app controller.
  "game/core/obstacles/ObstacleController.cpp game/app/AppController.h"
  "game/core/obstacles/ObstacleController.cpp game/core/run/CoreController.h"
  # The moving platform's "_effectFreeze" field: the freeze look it switches on and off.
  "game/core/obstacles/MovingPlatforme.cpp game/fx/EffectFreeze.h"
)

bad=0
# The folder of a path inside a layer: a two-part key (core/run) when the order names one.
folder_of() {
  local -n ranks=$1
  local rel=$2
  case "$rel" in */*) ;; *)
    echo "."
    return
    ;;
  esac
  local first=${rel%%/*} rest=${rel#*/}
  if [ "$rest" != "${rest#*/}" ] && [ -n "${ranks[$first/${rest%%/*}]+x}" ]; then
    echo "$first/${rest%%/*}"
  else
    echo "$first"
  fi
}

check_layer() {
  local layer=$1 ranks_name=$2
  local -n ranks=$2
  local file rel dir inc inc_dir
  while IFS= read -r file; do
    rel=${file#"$layer"/}
    case "$rel" in [A-Z]*Types.h | [A-Z]*Types.cpp) continue ;; esac  # the registration, above all
    dir=$(folder_of "$ranks_name" "$rel")
    [ -n "${ranks[$dir]+x}" ] || {
      echo "layers: $file is in $layer/$dir/, a folder outside the order" >&2
      bad=1
      continue
    }
    while IFS= read -r inc; do
      inc_dir=$(folder_of "$ranks_name" "${inc#"$layer"/}")
      [ -n "${ranks[$inc_dir]+x}" ] || {
        echo "layers: $file includes $inc, outside $layer's order" >&2
        bad=1
        continue
      }
      [ "$inc_dir" = "$dir" ] && continue
      [ "${ranks[$inc_dir]}" -lt "${ranks[$dir]}" ] && continue
      local entry
      for entry in "${allowed[@]}"; do [ "$entry" = "$file $inc" ] && continue 2; done
      echo "layers: $file ($layer/$dir) includes $inc, which stands above or beside it" >&2
      bad=1
    done < <(grep -oE "^#include \"$layer/[A-Za-z0-9_/.]+\"" "$file" | sed -E 's|^#include "||; s|"$||' | sort -u)
  done < <(git ls-files -co --exclude-standard "$layer/*.h" "$layer/*.cpp")
}

check_layer engine engine_rank
check_layer toolkit toolkit_rank
check_layer game game_rank
[ $bad -eq 0 ] && echo "layers: engine, toolkit and game includes follow their folder orders"
exit $bad
