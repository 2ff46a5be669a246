#!/usr/bin/env bash
# The browser build's tests: builds the page (tools/web_build.sh), installs Chromium and the
# DevTools client when missing, and plays the page as a phone in headless Chromium
# (tools/web/test_web.py; its options pass through: --smoke, --shots DIR, --figures, --only).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web_build.sh
tools/install_packages.sh "web test" chromium python3-websocket
# Debian's python, which has Debian's websocket client.
exec /usr/bin/python3 tools/web/test_web.py --build "${WEB_BUILD_DIR:-build-web}" "$@"
