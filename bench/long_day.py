#!/usr/bin/env python3
"""A long day: memory over 1,000 same-site navigations, then idle.

Each program (the app's test build, the bare view and, when installed,
surf) starts on a fresh profile and walks the site by itself: every page
(30-80 KB of HTML, three images, a script that builds a few hundred DOM
nodes) moves on to the next once loaded. After the first page and every
100th, the page asks the server to measure before it moves on; the server
records the process tree's PSS and footprint. After the last page, which
stays, the program idles: the tree's CPU time over the first 60 s, then
PSS again after the idle time. The programs run one after the other, so
that none shares its pages with another while it is measured. Needs root
(pagemap), Xvfb, openssl.

    long_day.py --app build/app/brisvelde-test --baseline build/bench/bare_view \\
                --tls-dir build/e2e-tls [--navigations 1000] [--idle 300]

LONG_DAY_NAVIGATIONS and LONG_DAY_IDLE (seconds) set the defaults, for a
quick check.
"""
import argparse
import http.server
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from app_bench import footprint, make_png, process_tree, pss, serve_tls, start_xvfb

IMAGES = [make_png(64 + 16 * k, 48 + 12 * k) for k in range(12)]


def make_page(n, last):
    """Page n of the walk: its size, images and script vary with n."""
    sections = 60 + (n * 37) % 100  # about 30-80 KB
    body = "".join(
        f"<section><h2>Deel {n}.{i}</h2><p>Tekst van pagina {n}, deel {i}: lorem ipsum dolor sit amet, "
        f"consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua."
        f" Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris.</p>"
        f"<ul><li>een {i}</li><li>twee</li><li>drie</li></ul></section>\n" for i in range(sections))
    images = "".join(f"<img src='/img/{(n + k * 5) % len(IMAGES)}.png' alt=''>" for k in range(3))
    measure = n == 1 or n % 100 == 0 or last
    onward = "" if last else f"/p/{n + 1}"
    return (f"<!doctype html><html lang='nl'><head><meta charset='utf-8'><title>Pagina {n}</title>"
            f"<style>body{{font-family:sans-serif;margin:1em}} section{{border-bottom:1px solid #ddd}}</style>"
            f"<script src='/s/{n % 7}.js'></script></head><body data-n='{n}' data-measure='{int(measure)}'"
            f" data-next=\"{onward}\">{images}<div id='lijst'></div>{body}</body></html>").encode()


# Builds a few hundred nodes, keeps a little state, then moves on (after
# asking for a measurement where the page says so).
SCRIPT = """
window.addEventListener('load', () => {
  const list = document.getElementById('lijst');
  const rows = [];
  for (let i = 0; i < 200 + %d * 20; ++i) {
    const li = document.createElement('div');
    li.textContent = 'regel ' + i;
    li.dataset.k = String(i * %d);
    rows.push(li);
  }
  list.append(...rows);
  window.tally = rows.reduce((a, r) => a + r.textContent.length, 0);
  const b = document.body, next = b.dataset.next;
  const go = () => { if (next) location.href = next; };
  if (b.dataset.measure === '1') {
    fetch('/measure?n=' + b.dataset.n, {method: 'POST'}).then(go, go);
  } else {
    setTimeout(go, 0);
  }
});
"""


class Walk:
    """The site, and what was measured of the program walking it."""

    def __init__(self, cert, key, navigations):
        self.navigations = navigations
        self.root = None
        self.curve = []  # (page, pss, footprint)
        self.done = threading.Event()
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def reply(self, status, body=b"", kind="text/plain", cache=False):
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                if cache:
                    self.send_header("Cache-Control", "max-age=3600")
                self.end_headers()
                self.wfile.write(body)

            def do_GET(self):
                path = self.path.split("?")[0]
                if path == "/":
                    return self.reply(200, make_page(1, outer.navigations == 1), "text/html; charset=utf-8")
                if m := re.fullmatch(r"/p/(\d+)", path):
                    n = int(m.group(1))
                    if 1 <= n <= outer.navigations:
                        return self.reply(200, make_page(n, n == outer.navigations), "text/html; charset=utf-8")
                if m := re.fullmatch(r"/img/(\d+)\.png", path):
                    if int(m.group(1)) < len(IMAGES):
                        return self.reply(200, IMAGES[int(m.group(1))], "image/png", cache=True)
                if m := re.fullmatch(r"/s/(\d)\.js", path):
                    k = int(m.group(1))
                    return self.reply(200, (SCRIPT % (k, k + 1)).encode(), "text/javascript", cache=True)
                self.reply(404)

            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                if length:
                    self.rfile.read(length)
                m = re.fullmatch(r"/measure\?n=(\d+)", self.path)
                if m and outer.root:
                    n = int(m.group(1))
                    outer.curve.append((n, pss(outer.root), footprint(outer.root)))
                    if n == outer.navigations:
                        outer.done.set()
                self.reply(204)

        self.httpd = serve_tls(http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler), cert, key)
        self.port = self.httpd.server_address[1]


def cpu_seconds(root):
    """User and system time of the tree's processes so far."""
    total = 0
    for pid in process_tree(root):
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / os.sysconf("SC_CLK_TCK")


def walk(name, command, walk_site, display, home, idle):
    env = dict(os.environ, HOME=home, DISPLAY=display, GTK_A11Y="none", NO_AT_BRIDGE="1",
               XDG_RUNTIME_DIR=os.path.join(home, "run"), GSETTINGS_BACKEND="memory",
               BRISVELDE_TEST_HOME_PORT=str(walk_site.port))
    for key in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"):
        env.pop(key, None)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    walk_site.curve, walk_site.root = [], None
    walk_site.done.clear()
    started = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    walk_site.root = proc.pid
    try:
        if not walk_site.done.wait(3600):
            raise RuntimeError(f"{name} did not finish its walk: {walk_site.curve[-1:]}")
        walked = time.monotonic() - started
        print(f"  {name}: {walk_site.navigations} pages in {walked:.0f} s", file=sys.stderr, flush=True)
        # The last page is static: nothing on it runs.
        cpu_before = cpu_seconds(proc.pid)
        time.sleep(min(60, idle))
        idle_cpu = (cpu_seconds(proc.pid) - cpu_before) / min(60, idle)
        time.sleep(max(0, idle - 60))
        after_idle = (pss(proc.pid), footprint(proc.pid))
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    return list(walk_site.curve), after_idle, idle_cpu, walked


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--surf", default=shutil.which("surf"))
    parser.add_argument("--tls-dir", required=True)
    parser.add_argument("--navigations", type=int, default=int(os.environ.get("LONG_DAY_NAVIGATIONS", 1000)))
    parser.add_argument("--idle", type=float, default=float(os.environ.get("LONG_DAY_IDLE", 300)))
    parser.add_argument("--only", action="append", default=[], metavar="NAME",
                        help="walk only these programs (app, bare view, surf); default: all three")
    args = parser.parse_args()

    cert, key = os.path.join(args.tls_dir, "cert.pem"), os.path.join(args.tls_dir, "key.pem")
    site = Walk(cert, key, args.navigations)
    url = f"https://localhost:{site.port}/"
    commands = {"app": [args.app], "bare view": [args.baseline, url, cert, "localhost"]}
    if args.surf:
        commands["surf"] = [args.surf, "-t", url]
    if args.only:
        commands = {name: command for name, command in commands.items() if name in args.only}
    xvfb, display = start_xvfb()
    scratch = tempfile.mkdtemp(prefix="brisvelde-long-day-")
    results = {}
    try:
        for name, command in commands.items():
            home = os.path.join(scratch, name.replace(" ", "-"))
            os.makedirs(home)
            results[name] = walk(name, command, site, display, home, args.idle)
    finally:
        xvfb.terminate()
        shutil.rmtree(scratch, ignore_errors=True)

    mib = 2**20
    print(f"\nLong day: {args.navigations} navigations, then {args.idle:.0f} s idle; tree PSS in MiB "
          f"(footprint in brackets)\n")
    print(f"{'after page':>12}" + "".join(f"{n:>22}" for n in commands))
    pages = [n for n, _, _ in next(iter(results.values()))[0]]
    for page in pages:
        row = f"{page:12}"
        for name in commands:
            seen = [(p, f) for n, p, f in results[name][0] if n == page]
            row += f"{seen[0][0] / mib:13.1f} ({seen[0][1] / mib:6.1f})" if seen else f"{'-':>22}"
        print(row)
    row = f"{'idle':>12}"
    for name in commands:
        p, f = results[name][1]
        row += f"{p / mib:13.1f} ({f / mib:6.1f})"
    print(row)
    print()
    for name in commands:
        curve, (idle_pss, _), idle_cpu, walked = results[name]
        first, last = curve[0][1], curve[-1][1]
        print(f"{name:10} last / first {last / first:.2f}   idle / first {idle_pss / first:.2f}   "
              f"CPU on a static page {idle_cpu * 100:.2f} %   walk {walked:.0f} s")
    if "app" in results:
        for peer in [n for n in commands if n != "app"]:
            print(f"app / {peer} after the last page: {results['app'][0][-1][1] / results[peer][0][-1][1]:.2f}")

if __name__ == "__main__":
    main()
