#!/usr/bin/env bash
# Starts a build of the app as a user would and closes it: under an Xvfb, a
# D-Bus session and a home folder of its own, the window "Brisvelde" must
# appear, carrying the application id (and the class the desktop entry's
# StartupWMClass names), and closing it as the window manager does must end
# the program with status 0. The home folder then holds the app's data
# folder, named after the application id.
#
#   tests/packaging/start_and_close.sh <program> <application id> <close_window tool>
#
# With BRISVELDE_START_IN_ROOT=<root>, <program> is a path in that Debian
# root and starts there (scripts/enter-root.sh), while the X server, the
# session bus and the checks stay outside; the root sees this side's /tmp,
# where the display's socket, the bus and the home folder are.
set -euo pipefail

if [[ $# -ne 3 ]]; then
  echo "usage: $0 <program> <application id> <close_window tool>" >&2
  exit 2
fi
in_root="${BRISVELDE_START_IN_ROOT:-}"
program="$1"
[[ -n "$in_root" ]] || program="$(realpath "$program")"
application_id="$2"
close_window="$(realpath "$3")"

if [[ -z "${BRISVELDE_OWN_SESSION:-}" ]]; then
  # Again, inside a session bus of its own: one instance per user is held on
  # the bus, and an app of the same id elsewhere must not answer for this one.
  if [[ -n "${BRISVELDE_START_IN_ROOT:-}" ]]; then
    # A bus that starts no services: the ones it would start are this side's
    # programs, whose sockets the root does not see (WebKit's sandbox refuses
    # to start without the accessibility bus it was told of).
    config="$(mktemp)"
    trap 'rm -f "$config"' EXIT
    cat >"$config" <<'BUS'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS
    status=0
    env BRISVELDE_OWN_SESSION=1 dbus-run-session --config-file="$config" -- bash "$0" "$@" || status=$?
    exit "$status"
  fi
  exec env BRISVELDE_OWN_SESSION=1 dbus-run-session -- bash "$0" "$@"
fi

work="$(mktemp -d)"
exec 3< <(Xvfb -displayfd 1 -screen 0 1400x1000x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
cleanup() {
  [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
read -r -t 20 display_number <&3 || { echo "start_and_close: Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$display_number" GTK_A11Y=none NO_AT_BRIDGE=1 HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache" XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$HOME"
launch=("$program")
if [[ -n "$in_root" ]]; then
  binds=(--bind /tmp)
  [[ "$work" == /tmp/* ]] || binds+=(--bind "$work")
  launch=(bash "$(dirname "$0")/../../scripts/enter-root.sh" "${binds[@]}" "$in_root"
    env "DISPLAY=$DISPLAY" GTK_A11Y=none NO_AT_BRIDGE=1 "HOME=$HOME" "XDG_DATA_HOME=$XDG_DATA_HOME"
    "XDG_CACHE_HOME=$XDG_CACHE_HOME" "XDG_CONFIG_HOME=$XDG_CONFIG_HOME"
    "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS" "$program")
fi
"${launch[@]}" >"$work/output" 2>&1 &
app_pid=$!

window="$(timeout 60 xdotool search --sync --onlyvisible --name '^Brisvelde$' | head -n 1 || true)"
if [[ -z "$window" ]]; then
  echo "start_and_close: the window \"Brisvelde\" did not appear; the program said:" >&2
  cat "$work/output" >&2
  exit 1
fi
echo "window $window appeared"
# The desktop matches the window to its desktop entry by these two.
gtk_id="$(xprop -id "$window" _GTK_APPLICATION_ID)"
wm_class="$(xprop -id "$window" WM_CLASS)"
[[ "$gtk_id" == *" = \"$application_id\"" ]] || { echo "start_and_close: the window's application id: $gtk_id" >&2; exit 1; }
[[ "$wm_class" == *'"brisvelde", "brisvelde"' ]] || { echo "start_and_close: the window's class: $wm_class" >&2; exit 1; }
"$close_window" "$window"

status=
for _ in $(seq 300); do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
app_pid=
if [[ -z "$status" ]]; then
  echo "start_and_close: the program still runs 30 s after its window was closed" >&2
  exit 1
fi
if [[ "$status" -ne 0 ]]; then
  echo "start_and_close: the program ended with status $status; it said:" >&2
  cat "$work/output" >&2
  exit 1
fi
if [[ ! -d "$XDG_DATA_HOME/$application_id" ]]; then
  echo "start_and_close: no data folder $application_id; it made: $(ls -A "$XDG_DATA_HOME" 2>/dev/null)" >&2
  exit 1
fi
echo "closed, status 0, data in \$XDG_DATA_HOME/$application_id"
