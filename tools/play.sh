#!/usr/bin/env bash
# Sets up, builds the runner (and only what it needs) and starts the game. Arguments go to
# the runner (see docs/running.md).
set -euo pipefail
cd "$(dirname "$0")/.."
SETUP_PROFILE=play tools/setup.sh
exec build/app/runner "$@"
