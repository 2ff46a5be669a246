#!/usr/bin/env bash
# Fails on a listener added in code that captures `this` without an owner object: such a
# listener outlives the object it calls into. Components pass themselves as the owner
# (`signal.Subscribe(*this, [this] ...)`, `event.AddListener(*this, [this] ...)`), so the
# listener ends with them. The flagged form is a lambda as the first argument of any
# Subscribe... or AddListener... call (the unowned forms, whatever their suffix) whose capture
# list names `this` or captures by default (`[&]`, `[=]`, which take `this` in a member).
# Other lambdas capturing `this` (a state machine's, a thread's) are not listeners and pass.
# Tests are not checked: their fixtures are not scene objects and outlive their signals.
#   tools/check_listeners.sh [FILE...]   (default: every source file of the layers)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -co --exclude-standard 'engine/*.h' 'engine/*.cpp' 'toolkit/*.h' 'toolkit/*.cpp' \
    'sdks/*.h' 'sdks/*.cpp' 'game/*.h' 'game/*.cpp' 'app/*.h' 'app/*.cpp')
fi
# One line per offence: FILE:LINE: the call. The whole file is one string, so a call split
# over lines is seen too.
if perl -0777 -ne '
  while (/\b((?:Subscribe|AddListener)\w*)\s*\(\s*\[([^\]]*)\]/g) {
    my ($call, $captures, $at) = ($1, $2, $-[0]);
    next unless $captures =~ /\bthis\b/ || $captures =~ /^\s*[&=]\s*(,|$)/;
    my $line = 1 + (substr($_, 0, $at) =~ tr/\n//);
    print "$ARGV:$line: $call takes a listener capturing this without an owner object; pass the owner (*this) first\n";
    $found = 1;
  }
  END { exit($found ? 0 : 1) }
' "${files[@]}" >&2; then
  exit 1
fi
echo "listeners: every listener capturing this is bound to its owner"
