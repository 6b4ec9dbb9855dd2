#!/usr/bin/env bash
# Starts the app. With a display, as any desktop program. Without one (a
# server, CI), under Xvfb: waits for the window, saves a screenshot next to
# the binary's build folder, ends the app and says where the picture is.
set -euo pipefail
app=${1:-build/app/brisvelde}

if [[ -n "${WAYLAND_DISPLAY:-}" ]] || { [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; }; then
  exec "$app"
fi

shot="$(cd "$(dirname "$app")/.." && pwd)/screenshot.png"
exec 3< <(Xvfb -displayfd 1 -screen 0 1400x1000x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 20 display_number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display_number" GTK_A11Y=none NO_AT_BRIDGE=1
cleanup() { kill "${app_pid:-}" "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

"$app" &
app_pid=$!
if ! timeout 30 xdotool search --sync --onlyvisible --name '^Brisvelde$' >/dev/null; then
  echo "The window \"Brisvelde\" did not appear" >&2
  exit 1
fi
# Give the page a few seconds to load (or to fail without a network).
sleep 5
import -window root "$shot"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
echo "The app ran under Xvfb; its window is in $shot"
