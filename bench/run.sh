#!/usr/bin/env bash
# Every benchmark of the app, in one run. Needs root (pagemap) and a quiet machine.
# The long day takes about half an hour on a quiet machine; for a quick check
# shorten it: LONG_DAY_NAVIGATIONS=200 LONG_DAY_IDLE=60 bash bench/run.sh build
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)

echo "== machine: $(nproc) cores, $(free -g | awk '/Mem:/{print $2}') GiB, $(uname -r), $(date -u +%F)"
echo "== start-up, memory and the start-up timeline: app (test build), a bare WebKitGTK view and surf"
python3 "$root/bench/app_bench.py" --app "$build/app/brisvelde-test" --baseline "$build/bench/bare_view" \
  --marks "$build/bench/libstartup_marks.so" --tls-dir "$build/e2e-tls" --runs "${RUNS:-7}"

echo "== a long day: ${LONG_DAY_NAVIGATIONS:-1000} navigations, then ${LONG_DAY_IDLE:-300} s idle"
python3 "$root/bench/long_day.py" --app "$build/app/brisvelde-test" --baseline "$build/bench/bare_view" \
  --tls-dir "$build/e2e-tls"

echo "== the guard, and a refused navigation's hold on the event loop (shipped hand-off, stand-in browser"
echo "   registered through a desktop entry and mimeapps.list, X11 display, session bus as on a desktop)"
xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- env -u WAYLAND_DISPLAY GDK_BACKEND=x11 GTK_A11Y=none \
  "$build/bench/guard_bench" --benchmark_counters_tabular=true

echo "== URL parser on long and pathological inputs"
"$build/bench/url/url_bench" 2>/dev/null || "$build/bench/url_bench"

echo "== sizes"
stripped=$(mktemp)
strip -o "$stripped" "$build/app/brisvelde"
echo "stripped app binary: $(stat -c %s "$stripped") bytes"
rm -f "$stripped"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/*.deb | head -1)
echo "package $(basename "$deb"): $(stat -c %s "$deb") bytes, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
