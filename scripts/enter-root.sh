#!/usr/bin/env bash
# Runs a command inside a Debian root, as root, the way WebKit's sandbox
# (bubblewrap) can start there: in a mount namespace of its own, the root
# bound onto itself (bubblewrap refuses a root that is no mount point), with
# /proc, /dev, /sys, and fresh /run and /tmp; then chroot. Everything mounted
# here ends with the command. Needs root.
#
#   scripts/enter-root.sh [--bind DIR[:PATH]]... [--cwd DIR] <root> <command> [arg...]
#
# --bind mounts the outside folder DIR at PATH in the root (default: at DIR
# itself), after the standard mounts and in the order given, so a later one
# may cover part of an earlier one. The command runs in --cwd (default /)
# with a small environment of its own: PATH, HOME=/root, TERM and LANG; give
# it more with `env NAME=value ...`. Its exit status is this script's.
set -euo pipefail

usage() {
  echo "usage: $0 [--bind DIR[:PATH]]... [--cwd DIR] <root> <command> [arg...]" >&2
  exit 2
}

inside=0
if [[ "${1:-}" == --in-namespace ]]; then
  inside=1
  shift
fi
binds=()
cwd=/
while [[ $# -gt 0 ]]; do
  case "$1" in
    --bind) [[ $# -ge 2 ]] || usage; binds+=("$2"); shift 2 ;;
    --cwd) [[ $# -ge 2 ]] || usage; cwd="$2"; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[[ $# -ge 2 ]] || usage
root="$(realpath "$1")"
shift

if ((!inside)); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "enter-root: needs root" >&2
    exit 1
  fi
  [[ -x "$root/bin/sh" ]] || { echo "enter-root: $root is no Debian root" >&2; exit 1; }
  args=()
  for b in "${binds[@]}"; do args+=(--bind "$b"); done
  # unshare execs the script in the same process, so a caller's kill or wait
  # reaches the command itself.
  exec unshare --mount --propagation private -- "$BASH" "$0" --in-namespace "${args[@]}" --cwd "$cwd" "$root" "$@"
fi

mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mount -t tmpfs -o mode=0755,nosuid,nodev tmpfs "$root/run"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
# Names resolve as they do outside (apt inside reaches Debian's archive).
if [[ -f /etc/resolv.conf && -f "$root/etc/resolv.conf" && ! -L "$root/etc/resolv.conf" ]]; then
  mount --bind "$(realpath /etc/resolv.conf)" "$root/etc/resolv.conf"
fi
for b in "${binds[@]}"; do
  from="${b%%:*}"
  to="${b#*:}"
  [[ "$b" == *:* ]] || to="$from"
  from="$(realpath "$from")"
  if [[ -d "$from" ]]; then
    mkdir -p "$root$to"
  else
    mkdir -p "$(dirname "$root$to")"
    [[ -e "$root$to" ]] || touch "$root$to"
  fi
  mount --bind "$from" "$root$to"
done

environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "TERM=${TERM:-dumb}")
[[ -n "${LANG:-}" ]] && environment+=("LANG=$LANG")
exec chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/sh -c 'cd "$1" && shift && exec "$@"' sh "$cwd" "$@"
