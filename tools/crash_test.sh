#!/usr/bin/env bash
# Kill test of the saves: KILLS times (default 2000) a child process saves in a loop and is
# killed with SIGKILL at a random moment; every following start must load a record no older
# than the last write the child reported. Usage: tools/crash_test.sh [KILLS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"${BUILD_DIR:-build}/tools/reliability/save_crash_test" "${1:-2000}" "$work/data" "${2:-1}"
