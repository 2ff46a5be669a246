#!/usr/bin/env bash
# Remakes docs/screen-*.png: each screen reached through its real buttons (--script, or the
# built-in player for the victory) in the offscreen window at 540 x 960 (a few at 960 x 540),
# then stamps docs/screens.stamp with the content they were made from (tools/check_screenshots.sh,
# part of the test command, fails once that content changes without new screenshots).
set -uo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A player at level 4, where a runner left alone meets an obstacle after about 4.5 s.
level4='{"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""},{"type":10,"id":""}],"values":[175,3,72]},"vibrationEnabled":true,"audioEnabled":true}'
start=$'wait 0.5\ntap GameUI/MainMenu/StartButton\n'
printf '%s' "$start" >"$work/start.txt"
printf '%swait 1.5\n' "$start" >"$work/in-game.txt"
printf '%swait 5.2\n' "$start" >"$work/game-over.txt"
printf '%swait 8\ntap GameUI/GameOver/Respawn/ReviveButton\nwait 6.5\n' "$start" >"$work/ad.txt"
# The sound switch turned off, so the picture shows both looks of a switch.
printf 'wait 0.5\ntap GameUI/MainMenu/SettingsButton\nwait 0.8\ntap GameUI/Settings/Panel/Sound\nwait 0.3\n' \
  >"$work/settings.txt"
printf 'wait 0.5\ntap GameUI/MainMenu/SettingsButton\nwait 0.8\ntap GameUI/Settings/Panel/AccessibilityButton\nwait 0.3\n' \
  >"$work/settings-accessibility.txt"
printf 'wait 0.5\ntap GameUI/MainMenu/SettingsButton\nwait 0.8\ntap GameUI/Settings/Panel/LanguageButton\nwait 0.3\n' \
  >"$work/settings-language.txt"
printf '%swait 1.5\nback\nwait 0.5\n' "$start" >"$work/pause.txt"
printf '%swait 1.5\nback\nwait 0.5\ntap GameUI/Pause/Popup/Panel/ResumeButton\nwait 0.5\n' "$start" >"$work/countdown.txt"

shot() {  # NAME SAVE(-|level4) RUNNER-ARGS...  (docs/screen-NAME.png; NAME fx-* is docs/NAME.png)
  local name=$1 save=$2 file=docs/screen-$1.png
  [[ $name == fx-* ]] && file=docs/$name.png
  shift 2
  mkdir -p "$work/data-$name"
  [ "$save" = level4 ] && printf '%s' "$level4" >"$work/data-$name/saveddata.json"
  # On the simulated clock: a busy machine draws the same moment as an idle one.
  SDL_VIDEODRIVER=offscreen build/app/runner --fixed-step "$@" --data-dir "$work/data-$name" \
    --screenshot "$file" --log "$work/$name.log" 2>/dev/null
  echo "$name: $(grep 'Window frames' "$work/$name.log")"
}
shot main-menu - --frames 60
shot in-game - --frames 150 --script "$work/in-game.txt"
shot game-over-revive level4 --frames 400 --script "$work/game-over.txt"
shot game-over-retry level4 --frames 400 --script "$work/game-over.txt" --ads unavailable
shot settings - --frames 130 --script "$work/settings.txt"
shot settings-accessibility - --frames 110 --script "$work/settings-accessibility.txt"
shot settings-language - --frames 110 --script "$work/settings-language.txt"
shot settings-accessibility-de-150 - --frames 110 --script "$work/settings-accessibility.txt" --lang de --text-scale 150
shot in-game-contrast - --frames 150 --script "$work/in-game.txt" --hazard-contrast
shot pause - --frames 200 --script "$work/pause.txt"
shot pause-countdown - --frames 215 --script "$work/countdown.txt"
shot ad level4 --frames 940 --script "$work/ad.txt" --ads-seconds 15
shot victory - --autoplay --seed 7 --seconds 67.55
# The main menu and the game-over screen in a CJK, a right-to-left and an Indic locale.
for lang in ja ar hi; do
  shot "main-menu-$lang" - --frames 60 --lang "$lang"
  shot "game-over-$lang" level4 --frames 400 --script "$work/game-over.txt" --lang "$lang"
done
# The same interface in a landscape window: the layout keeps its whole reference in view.
shot main-menu-landscape - --frames 60 --window 960x540
shot game-over-landscape level4 --frames 400 --script "$work/game-over.txt" --window 960x540
# The runner's ghost trail after a first hold, behind the runner.
printf '%swait 1\nhold 1\nwait 1.5\n' "$start" >"$work/ghosts.txt"
shot fx-ghost-trail - --frames 240 --seed 11 --script "$work/ghosts.txt"
tools/check_screenshots.sh --print >docs/screens.stamp
