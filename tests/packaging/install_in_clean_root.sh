#!/usr/bin/env bash
# Installs the .deb of this build as a user of this Debian release would:
# with apt, into a clean root of the same release (minbase, made with
# mmdebstrap from Debian's archive), apt taking every dependency from the
# archive and none of the recommended packages; then starts the installed
# program there and closes it (start_and_close.sh: one window, the
# application id, status 0). A package whose dependencies name a library
# only another release has cannot be installed, and one that needs more
# than its dependencies bring does not start.
#
#   tests/packaging/install_in_clean_root.sh <build dir> <application id> <close_window tool>
#
# The clean root is made once into <build dir>/packaging/clean-root/<release>
# and copied for each run. Needs root (or sudo without a password) and
# Debian's archive.
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 <build dir> <application id> <close_window tool>" >&2
  exit 2
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "install_in_clean_root: making a root and installing into it needs root; trying sudo" >&2
  exec sudo -n -- bash "$0" "$@"
fi
here="$(cd "$(dirname "$0")" && pwd)"
scripts="$(cd "$here/../../scripts" && pwd)"
build="$(realpath "$1")"
application_id="$2"
close_window="$(realpath "$3")"

release="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
case "$release" in
  bookworm | trixie) ;;
  *) echo "install_in_clean_root: this machine is no Debian 12 or 13 ('$release')" >&2; exit 1 ;;
esac

work="$(mktemp -d)"
trap 'rm -rf --one-file-system "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
debs=("$work"/out/*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f "${debs[0]}" ]]; then
  echo "install_in_clean_root: expected one .deb, found: ${debs[*]}" >&2
  exit 1
fi
deb="${debs[0]}"
echo "package: $(basename "$deb")"

template="$build/packaging/clean-root/$release"
bash "$scripts/debian-root.sh" "$release" "$template"
root="$work/root"
cp -a "$template" "$root"

# apt keeps what it downloads in the cache the roots share, when there is one,
# so later runs download less; one apt at a time uses it.
binds=(--bind "$work/out:/srv/package")
cache="/var/cache/brisvelde/apt/$release"
if mkdir -p "$cache" 2>/dev/null && [[ -w "$cache" ]]; then
  binds+=(--bind "$cache:/var/cache/apt/archives")
  exec 9>"$cache.install.lock"
  flock 9
fi
echo "apt-get install ./$(basename "$deb") in a clean Debian $release root:"
if ! bash "$scripts/enter-root.sh" "${binds[@]}" "$root" env DEBIAN_FRONTEND=noninteractive sh -c '
    apt-get update -q -o Acquire::Retries=3 >/tmp/update.log 2>&1 || { cat /tmp/update.log; exit 1; }
    apt-get install -q -y --no-install-recommends -o Acquire::Retries=3 -o DPkg::Options::=--force-unsafe-io \
      "/srv/package/$1" >/tmp/install.log 2>&1 || {
      tail -n 40 /tmp/install.log; exit 1; }
    grep -c "^Setting up " /tmp/install.log | sed "s/^/packages set up: /"
    dpkg-query -W -f "installed: \${Package} \${Version} \${Status}\n" brisvelde
  ' sh "$(basename "$deb")"; then
  echo "FAIL: apt cannot install the package into a clean Debian $release root" >&2
  exit 1
fi
exec 9>&-
status="$(bash "$scripts/enter-root.sh" "$root" dpkg-query -W -f '${Version} ${Status}' brisvelde)"
expected="$(dpkg-deb --field "$deb" Version) install ok installed"
[[ "$status" == "$expected" ]] || { echo "FAIL: brisvelde in the root: '$status', not '$expected'" >&2; exit 1; }

echo "starting the installed program in the root:"
BRISVELDE_START_IN_ROOT="$root" bash "$here/start_and_close.sh" /usr/bin/brisvelde "$application_id" "$close_window"
echo "installed and started in a clean Debian $release root"
