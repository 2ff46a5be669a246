#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the runner (see docs/running.md).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
exec build/app/runner "$@"
