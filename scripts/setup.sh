#!/usr/bin/env bash
# Installs what building, running and testing Brisvelde needs on Debian 12,
# and only what is missing. Needs root (or sudo) when something is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  libgtk-4-dev libwebkitgtk-6.0-dev libbrotli-dev libicu-dev
  # tests
  libgtest-dev libgmock-dev libbenchmark-dev python3 libsoup-3.0-dev libx11-dev libxtst-dev
  xvfb xauth xdotool x11-utils imagemagick openssl
  desktop-file-utils appstream dpkg-dev file
  # tests: the package checks (lintian, the manual page, clean clones of the commit)
  lintian man-db bsdextrautils git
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
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
