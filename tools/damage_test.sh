#!/usr/bin/env bash
# Damaged-file test of the saves and the preferences: every truncation of a real file and FLIPS
# (default 2000) random bit flips, each loaded as the game would at start.
# Usage: tools/damage_test.sh [FLIPS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"${BUILD_DIR:-build}/tools/reliability/save_damage_test" "$work/data" "${1:-2000}" "${2:-1}"
