#!/usr/bin/env bash
# Fails on a test that installs or resets an engine service by hand. Every test runs in an
# engine context of its own (tests/support/FreshEngineContext.cpp), so what one test sets up
# cannot leak into the next; a hand reset is a sign of state kept outside the context, and a
# forgotten one is exactly the leak the context prevents. Test helpers under tests/support/
# that install a service for a test (MainDatabase, UiFixture) are where such calls belong.
#   tools/check_test_globals.sh [FILE...]   (default: every test source outside tests/support/)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -co --exclude-standard 'tests/*.h' 'tests/*.cpp' | grep -v '^tests/support/')
fi
calls='AssetDatabase::SetMain|PersistentDataFolder::Reset|Screen::Reset|Advertisement::Reset|RandomSource::Reset|EventSystem::Reset|AdShowPause::Reset|GamePause::Reset|MetricorAnalytics::Reset'
if grep -nE "\b($calls)\s*\(" "${files[@]}" >&2; then
  echo "test globals: the calls above set up or reset a service by hand; each test already has a fresh engine context (use tests/support/ helpers)" >&2
  exit 1
fi
echo "test globals: no test sets up or resets an engine service by hand"
