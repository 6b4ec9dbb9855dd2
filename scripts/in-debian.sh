#!/usr/bin/env bash
# Runs a command on this source tree inside a Debian root of the given
# release, made (or reused) with exactly the packages scripts/setup.sh
# installs there. Needs root (else it asks sudo) and mmdebstrap
# (scripts/setup.sh installs it).
#
#   scripts/in-debian.sh <release> [command...]     (default command: make test)
#
#   scripts/in-debian.sh 13                          the whole default suite on Debian 13
#   scripts/in-debian.sh 13 ctest --test-dir build -R Menu
#   scripts/in-debian.sh trixie bash                 a shell there
#
# <release> is 12, 13 or their codename. The root is build-debian<N>/root
# (or $BRISVELDE_DEBIAN_ROOT), remade only when setup.sh's list for the
# release changes. Inside, the source tree is at its own path and the build
# folders are the release's own: build-debian<N>/build is <src>/build (and so
# for build-release, build-sanitize, build-fuzz), so the two releases' builds
# never meet and every command of README.md works unchanged inside. The
# command runs in the folder it was started from, when that is in the tree.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 <release: 12|13|bookworm|trixie> [command...]" >&2
  exit 2
fi
release_arg="$1"
case "$1" in
  12 | bookworm) number=12 codename=bookworm ;;
  13 | trixie) number=13 codename=trixie ;;
  *) echo "in-debian: unknown release '$1' (12, bookworm, 13 or trixie)" >&2; exit 2 ;;
esac
shift
if [[ $# -eq 0 ]]; then
  set -- make test
fi

if [[ $(id -u) -ne 0 ]]; then
  # Making a root, mounting and chroot need root; the command runs as root.
  exec sudo -- bash "$0" "$release_arg" "$@"
fi
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "$here/.." && pwd)"
folder="$src/build-debian$number"
root="${BRISVELDE_DEBIAN_ROOT:-$folder/root}"

mapfile -t packages < <(bash "$here/setup.sh" --list "$codename")
bash "$here/debian-root.sh" "$codename" "$root" "${packages[@]}"

binds=(--bind "$src")
# A git worktree keeps its history in the main checkout's folder: the package
# checks clone the commit and read its time.
common="$(git -C "$src" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)"
if [[ -n "$common" && "$common" != "$src"/* ]]; then
  binds+=(--bind "$common")
fi
# The URL tests read the public conformance data beside the tree, when it is
# there, as they do outside the root.
if [[ -d "$src/../shared" ]]; then
  binds+=(--bind "$(cd "$src/../shared" && pwd)")
fi
for build in build build-release build-sanitize build-fuzz; do
  mkdir -p "$folder/$build" "$src/$build"
  binds+=(--bind "$folder/$build:$src/$build")
done
# The package checks make clean roots of their own; they share the download
# cache of the roots made here.
if [[ -d /var/cache/brisvelde ]]; then
  binds+=(--bind /var/cache/brisvelde)
fi
cwd="$src"
if [[ "$PWD" == "$src" || "$PWD" == "$src"/* ]]; then
  cwd="$PWD"
fi
exec bash "$here/enter-root.sh" "${binds[@]}" --cwd "$cwd" "$root" "$@"
