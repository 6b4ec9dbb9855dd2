#!/usr/bin/env bash
# What the benchmarks need beyond the build: surf, the peer the app is
# measured against (a WebKitGTK browser; only the benchmark runs it, the
# app's package does not depend on it). Installs what is missing.
set -euo pipefail
missing=()
for pkg in surf; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
