#!/usr/bin/env bash
# Fails when the screenshots in docs/ were made from other interface content than the tree's:
# tools/screenshots.sh writes docs/screens.stamp, a hash of every file that shapes what the
# screens look like (the interface templates, sprites, styles, locales, menu animations and the
# script itself). Run tools/screenshots.sh after changing any of them.
# With --print, prints the hash of the tree's files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
current=$(git ls-files -co --exclude-standard -- tools/screenshots.sh assets/templates/ui assets/ui \
  assets/locales assets/anim/ui | LC_ALL=C sort | xargs sha256sum | sha256sum | cut -d' ' -f1)
if [ "${1:-}" = --print ]; then
  echo "$current"
  exit 0
fi
stamp=$(cat docs/screens.stamp 2>/dev/null || true)
if [ "$stamp" != "$current" ]; then
  echo "screenshots: docs/screen-*.png were made from other interface content (docs/screens.stamp is" \
    "${stamp:-missing}, the tree is $current): run tools/screenshots.sh" >&2
  exit 1
fi
echo "screenshots: docs/screen-*.png match the interface content"
