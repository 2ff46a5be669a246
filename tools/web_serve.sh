#!/usr/bin/env bash
# Serves the browser build (build-web/, or $WEB_BUILD_DIR) on 127.0.0.1 and prints its address;
# WEB_PORT picks the port (8080; 0 takes a free one). Ctrl-C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${WEB_BUILD_DIR:-build-web}"
if [ ! -f "$dir/index.html" ]; then
  echo "web serve: no $dir/index.html: build it with tools/web_build.sh" >&2
  exit 1
fi
exec python3 tools/web/serve.py "$dir" "${WEB_PORT:-8080}"
