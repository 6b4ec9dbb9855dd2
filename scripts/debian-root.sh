#!/usr/bin/env bash
# Makes a Debian root (minbase plus the given packages) with mmdebstrap from
# Debian's archive, with the release's updates and security updates as a
# fresh machine has them, or reuses the one already at <dir> while it was made for
# the same release and packages. Needs root.
#
#   scripts/debian-root.sh <release> <dir> [package...]
#
# <release> is a codename (bookworm, trixie). Beside <dir> it keeps
# <dir>.hash (a hash of what the root was made from; a root without it is
# half made and made again), <dir>.packages (the archive and the list) and
# <dir>.lock (one maker at a time). When the list only grew, the new
# packages are installed into the root instead. The packages apt
# downloads are kept in /var/cache/brisvelde/apt/<release> when that can be
# written, so a later root needs fewer downloads; nothing depends on that
# cache being there or complete.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 <release> <dir> [package...]" >&2
  exit 2
fi
release="$1"
dir="$2"
shift 2
mirror="${BRISVELDE_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
security="${BRISVELDE_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}"
if [[ $(id -u) -ne 0 ]]; then
  echo "debian-root: making a root needs root" >&2
  exit 1
fi
if ! command -v mmdebstrap >/dev/null; then
  echo "debian-root: mmdebstrap is missing (scripts/setup.sh installs it)" >&2
  exit 1
fi

mkdir -p "$(dirname "$dir")"
dir="$(realpath -m "$dir")"
# The packages sorted, so that their order in a list does not make a new root.
mapfile -t packages < <(printf '%s\n' "$@" | sed '/^$/d' | LC_ALL=C sort -u)
# What a root is made from: bump the first word when the way roots are made
# changes.
base="root-v2 $release $mirror $security"
hash="$(printf '%s %s\n' "$base" "${packages[*]}" | sha256sum | cut -d' ' -f1)"

exec 9>"$dir.lock"
flock 9
if [[ -d "$dir" && "$(cat "$dir.hash" 2>/dev/null)" == "$hash" ]]; then
  exit 0
fi

# A root made from the same archive with part of the packages only lacks the
# others: apt adds them as it would on a machine, in a fraction of the time a
# new root takes. A root with a package more than the list is made anew.
if [[ -d "$dir" && -f "$dir.hash" && -f "$dir.packages" && "$(head -n 1 "$dir.packages")" == "$base" ]]; then
  mapfile -t added < <(LC_ALL=C comm -13 <(tail -n +2 "$dir.packages") <(printf '%s\n' "${packages[@]}"))
  removed="$(LC_ALL=C comm -23 <(tail -n +2 "$dir.packages") <(printf '%s\n' "${packages[@]}"))"
  if [[ -z "$removed" && ${#added[@]} -gt 0 ]]; then
    echo "debian-root: adding to the Debian $release root in $dir: ${added[*]}" >&2
    rm -f "$dir.hash"
    bash "$(dirname "$0")/enter-root.sh" "$dir" env DEBIAN_FRONTEND=noninteractive sh -c '
      apt-get update -q -o Acquire::Retries=3 && apt-get install -q -y --no-install-recommends "$@" &&
      apt-get clean' sh "${added[@]}"
    printf '%s\n' "$base" "${packages[@]}" >"$dir.packages"
    echo "$hash" >"$dir.hash"
    exit 0
  fi
fi

echo "debian-root: making a Debian $release root in $dir (${#packages[@]} packages besides minbase)" >&2
rm -f "$dir.hash" "$dir.packages"
new="$dir.new"
# A root is never entered from here, so nothing is mounted in it; still, never
# follow a mount out of it.
rm -rf --one-file-system "$new"

cache="/var/cache/brisvelde/apt/$release"
hooks=()
if mkdir -p "$cache" 2>/dev/null && [[ -w "$cache" ]]; then
  # apt finds the cached packages where it keeps its downloads, and leaves the
  # new ones there; they go to the cache, not into the root.
  hooks=(--skip=download/empty --skip=essential/unlink
    --setup-hook="mkdir -p \"\$1/var/cache/apt/archives/partial\""
    --setup-hook="find '$cache' -maxdepth 1 -name '*.deb' -exec cp -t \"\$1/var/cache/apt/archives/\" {} +"
    --customize-hook="find \"\$1/var/cache/apt/archives\" -maxdepth 1 -name '*.deb' -exec mv -f -t '$cache' {} +")
fi

include=()
if ((${#packages[@]})); then
  include=("--include=$(IFS=,; echo "${packages[*]}")")
fi
# dpkg without a sync after every file (eatmydata, which the hook fetches
# itself and takes out again) unpacks a root several times faster, and a root
# is only kept once it is whole.
eatmydata=/usr/share/mmdebstrap/hooks/eatmydata
if [[ -d "$eatmydata" ]]; then
  hooks+=(--hook-dir="$eatmydata")
fi
# In a mount namespace of its own, so that nothing mmdebstrap mounts outlives
# it, even when it fails.
unshare -m -- mmdebstrap --mode=root --variant=minbase --format=directory \
  --aptopt='Acquire::Retries "3"' "${include[@]}" "${hooks[@]}" \
  "$release" "$new" "deb $mirror $release main" "deb $mirror $release-updates main" \
  "deb $security $release-security main"

rm -rf --one-file-system "$dir"
mv "$new" "$dir"
printf '%s\n' "$base" "${packages[@]}" >"$dir.packages"
echo "$hash" >"$dir.hash"
echo "debian-root: made $dir" >&2
