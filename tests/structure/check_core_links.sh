#!/usr/bin/env bash
# The shell's core is free of the window system: its library references no
# symbol of GTK, GDK, GLib (GObject and GIO included), libsoup or WebKit
# (nm -u), and the binaries that should link the core alone (its tests, the
# fuzzers) load none of those libraries (ldd).
#
#   check_core_links.sh CORE_LIBRARY BINARY...
#
# CORE_LIBRARY may also be a linked program (the fuzzers: their compiler
# cannot build the whole core, so the program itself is checked).
set -euo pipefail

[[ $# -ge 2 ]] || { echo "usage: $0 CORE_LIBRARY BINARY..." >&2; exit 2; }
core=$1
shift

symbols='^(gtk_|gdk_|gsk_|g_|_g_|webkit_|jsc_|soup_|pango_|cairo_)'
libraries='lib(gtk-4|gdk|glib-2|gobject-2|gio-2|gmodule-2|soup-3|webkitgtk|javascriptcoregtk|pango|cairo)'

status=0
members=$(ar t "$core" 2>/dev/null | wc -l || true)
if [[ $core == *.a && $members -eq 0 ]]; then
  echo "FAIL: $core has no objects" >&2
  exit 1
fi
found=$(nm -u "$core" | awk '{print $NF}' | grep -E "$symbols" | sort -u || true)
if [[ -n $found ]]; then
  echo "FAIL: $core references the window system:" >&2
  echo "$found" | sed 's/^/  /' >&2
  status=1
else
  echo "ok: $core references no GTK, GDK, GLib or WebKit symbol"
fi

for binary in "$@"; do
  linked=$(ldd "$binary" | grep -E "$libraries" || true)
  if [[ -n $linked ]]; then
    echo "FAIL: $binary links the window system:" >&2
    echo "$linked" | sed 's/^/  /' >&2
    status=1
  else
    echo "ok: $binary links none of the window system's libraries"
  fi
done
exit $status
