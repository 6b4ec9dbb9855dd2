#!/usr/bin/env bash
# Installs what building, running and testing Brisvelde needs on Debian 12
# (bookworm) or Debian 13 (trixie), and only what is missing. Needs root (or
# sudo) when something is missing.
#
#   scripts/setup.sh                   install what this machine lacks
#   scripts/setup.sh --list [release]  print the packages, one a line, for a
#                                      release (codename or number; default
#                                      this machine's) without installing
#
# The release comes from /etc/os-release. Both releases name the packages
# alike: the -dev packages bring each release's own compiler, GTK, WebKitGTK
# and ICU (g++ 12, GTK 4.8, ICU 72 on Debian 12; g++ 14, GTK 4.18, ICU 76 on
# Debian 13). A package only one release has goes into its own list below.
set -euo pipefail

common=(
  # build
  build-essential cmake ninja-build pkg-config
  libgtk-4-dev libwebkitgtk-6.0-dev libbrotli-dev libicu-dev
  # tests
  libgtest-dev libgmock-dev libbenchmark-dev python3 libsoup-3.0-dev libx11-dev libxtst-dev
  xvfb xauth xdotool x11-utils imagemagick openssl
  desktop-file-utils appstream dpkg-dev file
  # tests: the package checks (lintian, the manual page, clean clones of the
  # commit, a clean root of the release to install the .deb into)
  lintian man-db bsdextrautils git mmdebstrap
  # tests: reading the clipboard, and a session bus of their own for the one-instance check
  xclip dbus
  # tests: a user database of their own (downloads without HOME)
  libnss-wrapper
  # tests: an accessibility bus of their own, and the app's tree read through it
  at-spi2-core python3-pyatspi
  # tests, the Wayland leg: a headless compositor, keys, pointer input through
  # VNC, screenshots, and reading the compositor's window tree
  sway wayvnc wtype grim jq
  # tests, the Wayland leg: a launcher's activation token (a small client)
  libwayland-dev wayland-protocols libwayland-bin
  # tests: a settings portal of their own (Gio from Python)
  python3-gi
  # the Dutch dictionary the package recommends, so spell checking runs as
  # shipped (the spelling tests bring a dictionary of their own)
  hunspell-nl
)
bookworm=()
trixie=()

# The codename of a release given as codename or number.
codename() {
  case "$1" in
    12 | bookworm) echo bookworm ;;
    13 | trixie) echo trixie ;;
    *) return 1 ;;
  esac
}

# This machine's release: the codename of /etc/os-release, else its number.
this_release() {
  local VERSION_CODENAME="" VERSION_ID=""
  # shellcheck disable=SC1091
  [[ -r /etc/os-release ]] && . /etc/os-release
  codename "${VERSION_CODENAME:-}" || codename "${VERSION_ID:-}" || {
    echo "setup: this machine is neither Debian 12 nor Debian 13 (/etc/os-release:" \
      "VERSION_CODENAME='${VERSION_CODENAME:-}', VERSION_ID='${VERSION_ID:-}')" >&2
    return 1
  }
}

# The packages a release needs, one a line.
packages_of() {
  local -n extra="$1"
  printf '%s\n' "${common[@]}" "${extra[@]}"
}

if [[ "${1:-}" == --list ]]; then
  if [[ -n "${2:-}" ]]; then
    release="$(codename "$2")" || { echo "setup: unknown release '$2' (12, bookworm, 13 or trixie)" >&2; exit 2; }
  else
    release="$(this_release)"
  fi
  packages_of "$release"
  exit 0
elif [[ $# -ne 0 ]]; then
  echo "usage: $0 [--list [release]]" >&2
  exit 2
fi

release="$(this_release)"
mapfile -t packages < <(packages_of "$release")
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing for Debian $release: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
