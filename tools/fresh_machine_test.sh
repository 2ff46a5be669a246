#!/usr/bin/env bash
# Runs the README's two commands as a newcomer would: in a bare Debian 12 root made with
# debootstrap (minbase, plus git and ca-certificates), on a clone of the commit under test.
#
#   tools/fresh_machine_test.sh [COMMIT]      (as root; COMMIT defaults to HEAD)
#
# Inside the root it runs `tools/play.sh --headless --frames 120`, then `tools/test.sh`, exactly
# as the README writes them. The bare root is cached as a tarball outside the repository
# (keyed by the Debian release and this script's version, remade when older than a day), and
# the packages the root's apt downloads are kept in a cache folder it shares, so a run
# downloads each package once. RUNNER_FRESH_CACHE names the cache folder
# (/var/cache/runner-fresh-machine by default); RUNNER_FRESH_WORK the folder the root is
# unpacked in (a new folder under /var/tmp by default, removed at the end). The mirror is
# the one the host's apt sources name; when it cannot be reached the run fails and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"

# Bump when the way the bare root is made changes, so cached roots are remade.
readonly root_version=1
readonly release=bookworm
commit="$(git rev-parse --verify "${1:-HEAD}^{commit}")"

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine: needs root (debootstrap, chroot and bind mounts)" >&2
  exit 1
fi

# The host's mirror, from its deb822 sources or its one-line list.
host_sources=""
for f in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && grep -qE "^Suites:.*\b${release}\b" "$f" && host_sources="$f" && break
done
mirror=""
if [ -n "$host_sources" ]; then
  mirror="$(awk -v rel="$release" '
    /^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == rel) found = uri }
    /^$/ { uri = "" } END { print found }' "$host_sources")"
elif [ -f /etc/apt/sources.list ]; then
  mirror="$(awk -v rel="$release" '$1 == "deb" && $3 == rel { print $2; exit }' /etc/apt/sources.list)"
fi
if [ -z "$mirror" ]; then
  echo "fresh-machine: the host's apt sources name no Debian ${release} mirror" >&2
  exit 1
fi

host_missing=()
for p in debootstrap git; do
  command -v "$p" >/dev/null || host_missing+=("$p")
done
if [ ${#host_missing[@]} -gt 0 ]; then
  echo "fresh-machine: installing ${host_missing[*]} on the host"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${host_missing[@]}"
fi

cache="${RUNNER_FRESH_CACHE:-/var/cache/runner-fresh-machine}"
mkdir -p "$cache/debs" "$cache/apt-archives/partial"
# One run at a time on a cache: the roots share its package folder, and so apt's lock on it.
exec 9>"$cache/.lock"
if ! flock -n 9; then
  echo "fresh-machine: another run uses $cache; waiting for it (RUNNER_FRESH_CACHE names another)"
  flock 9
fi
tarball="$cache/root-${release}-v${root_version}.tar"

# Everything mounted or unpacked below is undone on every exit path, interrupted ones too.
work=""
root=""
mounted=()
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  set +e
  if [ -n "$root" ]; then
    # Processes left inside the root (a test's X server) would keep its mounts busy.
    local pid
    for pid in /proc/[0-9]*; do
      [ "$(readlink "$pid/root" 2>/dev/null)" = "$root" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
      umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null ||
        echo "fresh-machine: could not unmount ${mounted[i]}" >&2
    done
  fi
  if [ -n "$work" ] && [ "${RUNNER_FRESH_KEEP:-0}" != "1" ]; then
    # Never remove through a mount that is still there.
    if grep -q " $work/" /proc/mounts; then
      echo "fresh-machine: $work still has mounts; left in place" >&2
    else
      rm -rf --one-file-system "$work"
    fi
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bind() {  # bind SOURCE TARGET-IN-ROOT
  mkdir -p "$root$2"
  mount --bind "$1" "$root$2"
  mounted+=("$root$2")
}

work="${RUNNER_FRESH_WORK:-$(mktemp -d /var/tmp/runner-fresh.XXXXXX)}"
mkdir -p "$work"
root="$(readlink -f "$work")/root"

if [ ! -f "$tarball" ] || [ -n "$(find "$tarball" -mmin +1440)" ]; then
  echo "fresh-machine: making a bare Debian ${release} root from ${mirror}"
  fresh="$work/new-root"
  if ! debootstrap --variant=minbase --include=git,ca-certificates --cache-dir="$cache/debs" \
    "$release" "$fresh" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -20 "$work/debootstrap.log" >&2
    echo "fresh-machine: debootstrap from ${mirror} failed (is the mirror reachable?)" >&2
    exit 1
  fi
  # The root reaches the mirror as the host does: its sources and its apt settings for
  # fetching (validity checks of a pinned snapshot, say), nothing else of the host.
  rm -f "$fresh/etc/apt/sources.list"
  if [ -n "$host_sources" ]; then
    cp "$host_sources" "$fresh/etc/apt/sources.list.d/"
  else
    cp /etc/apt/sources.list "$fresh/etc/apt/sources.list"
  fi
  for f in /etc/apt/apt.conf.d/*; do
    grep -q "^Acquire::" "$f" 2>/dev/null && cp "$f" "$fresh/etc/apt/apt.conf.d/"
  done
  # Packages installed in a root start no services.
  printf '#!/bin/sh\nexit 101\n' >"$fresh/usr/sbin/policy-rc.d"
  chmod +x "$fresh/usr/sbin/policy-rc.d"
  rm -f "$fresh"/var/cache/apt/archives/*.deb
  tar -C "$fresh" -cf "$tarball.tmp" .
  mv "$tarball.tmp" "$tarball"
  rm -rf --one-file-system "$fresh"
fi

echo "fresh-machine: unpacking the bare root into $root"
mkdir -p "$root"
tar -C "$root" -xf "$tarball"
cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

mkdir -p "$root/proc"
mount -t proc proc "$root/proc"
mounted+=("$root/proc")
bind /sys /sys
bind /dev /dev
bind /dev/pts /dev/pts
bind /dev/shm /dev/shm
bind "$cache/apt-archives" /var/cache/apt/archives

echo "fresh-machine: cloning $commit"
git clone -q --no-local "$repo" "$root/src/runner"
git -C "$root/src/runner" checkout -q --detach "$commit"

# The root's own environment: nothing of the host's but what CI sets. The command runs in the
# background and is waited for, so a signal to this script runs the clean-up at once (which
# ends what runs in the root) instead of after the command.
run_in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -lc "cd /src/runner && $1" &
  wait $!
}
# The play command first, on the bare root: it installs only what the game needs, so a package
# it lacks shows here rather than hiding behind the test command's longer list.
start=$SECONDS
echo "fresh-machine: tools/play.sh --headless --frames 120"
run_in_root "tools/play.sh --headless --frames 120"
echo "fresh-machine: tools/play.sh passed in $((SECONDS - start)) s"
start=$SECONDS
echo "fresh-machine: tools/test.sh"
run_in_root "tools/test.sh"
echo "fresh-machine: tools/test.sh passed in $((SECONDS - start)) s"
# What a newcomer's clone looks like after both: build folders and nothing else.
leftovers="$(run_in_root "git status --ignored --porcelain" | grep -vE '^!! build[^/]*/$' || true)"
if [ -n "$leftovers" ]; then
  echo "fresh-machine: the commands left the source tree changed:" >&2
  echo "$leftovers" >&2
  exit 1
fi
echo "fresh-machine: both README commands passed on a bare Debian ${release}"
