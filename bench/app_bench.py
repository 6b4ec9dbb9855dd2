#!/usr/bin/env python3
"""Start-up time and memory of the app against a bare WebKitGTK view and surf.

Runs the app's test build, the bare view and, when installed, surf, one
after the other in every round, on the same local HTTPS page, first start
(fresh profile) and second start (warm profile), and prints time to the
page's load event, the whole process tree's PSS and footprint 5 s after load,
the ratios against the bare view and surf, and the start-up timeline of the
app and the bare view (median of second starts). Needs root (pagemap), Xvfb,
openssl.

    app_bench.py --app build/app/brisvelde-test --baseline build/bench/bare_view \
                 --marks build/bench/libstartup_marks.so --tls-dir build/e2e-tls \
                 [--surf /usr/bin/surf] [--port 0] [--runs 7]

The timeline's steps come from outside the programs: the process table
(process starts), the server (connection, request, response, load event) and
the marks library the benchmark preloads into the app and the bare view alike
(startup_marks.cpp: the toolkit's and WebKit's own signals). surf gets no
marks; it is timed to the load event only.

The page is served on --port, by default a free one the system chooses; the
app's test build is told which through BRISVELDE_TEST_HOME_PORT.
"""
import argparse
import http.server
import os
import shutil
import signal
import ssl
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

PAGE_SIZE = os.sysconf("SC_PAGE_SIZE")


def make_png(width, height):
    raw = b"".join(b"\x00" + b"".join(bytes((x * 7 % 256, y * 5 % 256, 160)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b"")


def make_page():
    paragraphs = []
    i = 0
    while sum(len(p) for p in paragraphs) < 50_000:
        paragraphs.append(
            f"<section id='s{i}'><h2>Onderdeel {i}</h2><p>Lorem ipsum dolor sit amet, consectetur adipiscing "
            f"elit, sed do eiusmod tempor incididunt ut labore et dolore magna aliqua. Regel {i}.</p>"
            f"<ul><li>een</li><li>twee</li><li>drie</li></ul></section>\n")
        i += 1
    return ("<!doctype html><html lang='nl'><head><meta charset='utf-8'><title>Meting</title>"
            "<style>body{font-family:sans-serif;margin:2em} section{border-bottom:1px solid #ddd}</style>"
            "<script src='/app.js'></script></head><body><img src='/beeld.png' width='256' height='256' alt=''>"
            + "".join(paragraphs) + "</body></html>").encode()


SCRIPT = b"""
window.addEventListener('load', () => {
  let n = 0; for (const el of document.querySelectorAll('section')) n += el.textContent.length;
  navigator.sendBeacon('/loaded', String(n));
});
"""


class Server:
    def __init__(self, port, cert, key):
        self.page, self.image = make_page(), make_png(256, 256)
        self.loaded = threading.Event()
        self.loaded_at = None
        self.marks = {}
        outer = self

        def mark(step):
            outer.marks.setdefault(step, time.monotonic())

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def reply(self, body, kind):
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Cache-Control", "max-age=3600")
                self.end_headers()
                self.wfile.write(body)

            def do_GET(self):
                if self.path == "/":
                    mark("request")
                    self.reply(outer.page, "text/html; charset=utf-8")
                    mark("response")
                elif self.path == "/app.js":
                    self.reply(SCRIPT, "text/javascript")
                elif self.path == "/beeld.png":
                    self.reply(outer.image, "image/png")
                else:
                    self.send_error(404)

            def do_POST(self):
                if self.path == "/loaded":
                    outer.loaded_at = time.monotonic()
                    outer.loaded.set()
                self.send_response(204)
                self.end_headers()

        class Server(http.server.ThreadingHTTPServer):
            def get_request(self):
                # The TLS socket shakes hands inside accept().
                request = super().get_request()
                mark("connected")
                return request

        self.httpd = serve_tls(Server(("127.0.0.1", port), Handler), cert, key)
        self.port = self.httpd.server_address[1]


def serve_tls(httpd, cert, key):
    """Wraps the server's socket in TLS and serves on a thread of its own."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    httpd.socket = context.wrap_socket(httpd.socket, server_side=True)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd


def process_tree(root):
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except OSError:
            pass
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, []))
    return tree


def footprint(root):
    """Distinct physical pages resident in the process tree, in bytes."""
    frames = set()
    for pid in process_tree(root):
        try:
            ranges = []
            with open(f"/proc/{pid}/smaps") as f:
                current = None
                for line in f:
                    if line[0] in "0123456789abcdef" and "-" in line.split()[0]:
                        start, end = (int(x, 16) for x in line.split()[0].split("-"))
                        current = (start, end)
                    elif line.startswith("Rss:") and current and int(line.split()[1]) > 0:
                        ranges.append(current)
            with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
                for start, end in ranges:
                    pagemap.seek(start // PAGE_SIZE * 8)
                    data = pagemap.read((end - start) // PAGE_SIZE * 8)
                    for (entry,) in struct.iter_unpack("<Q", data):
                        if entry >> 63:  # present
                            frames.add(entry & ((1 << 55) - 1))
        except OSError:
            pass
    return len(frames) * PAGE_SIZE


def pss(root):
    """The process tree's proportional set size, in bytes."""
    total = 0
    for pid in process_tree(root):
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1]) * 1024
        except OSError:
            pass
    return total


CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def started_at(pid):
    """When the process started, on the monotonic clock (to a clock tick)."""
    with open(f"/proc/{pid}/stat") as f:
        ticks = int(f.read().rsplit(")", 1)[1].split()[19])
    offset = time.clock_gettime(time.CLOCK_BOOTTIME) - time.monotonic()
    return ticks / CLOCK_TICKS - offset


def engine_starts(root):
    """When the tree's first web and network processes started."""
    found = {}
    for pid in process_tree(root):
        try:
            with open(f"/proc/{pid}/comm") as f:
                comm = f.read().strip()
            if comm.startswith("WebKitWebProces"):
                step = "web process"
            elif comm.startswith("WebKitNetworkPr"):
                step = "network process"
            else:
                continue
            t = started_at(pid)
            found[step] = min(found.get(step, t), t)
        except OSError:
            pass
    return found


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                            pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        c = os.read(read_fd, 1)
        if not c:
            break
        number += c
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()


def run_once(command, home, display, server, settle, marks_library=None):
    """Load time, PSS, footprint and the timeline (seconds from exec) of one start."""
    env = dict(os.environ, HOME=home, DISPLAY=display, GTK_A11Y="none", NO_AT_BRIDGE="1",
               XDG_RUNTIME_DIR=os.path.join(home, "run"), GSETTINGS_BACKEND="memory",
               BRISVELDE_TEST_HOME_PORT=str(server.port))
    for key in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"):
        env.pop(key, None)
    marks_path = os.path.join(home, "marks")
    if marks_library:
        env.update(LD_PRELOAD=marks_library, BRISVELDE_BENCH_MARKS=marks_path)
        if os.path.exists(marks_path):
            os.unlink(marks_path)
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
    server.loaded.clear()
    server.marks = {}
    started = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    try:
        if not server.loaded.wait(60):
            raise RuntimeError(f"{command[0]} did not load the page")
        load_time = server.loaded_at - started
        timeline = {"process start": started_at(proc.pid)}
        timeline.update(engine_starts(proc.pid))
        timeline.update(server.marks)
        timeline["load event"] = server.loaded_at
        time.sleep(settle)
        size = footprint(proc.pid)
        proportional = pss(proc.pid)
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
    if marks_library and os.path.exists(marks_path):
        with open(marks_path) as f:
            for line in f:
                step, t = line.split()
                timeline.setdefault(step, float(t))
    return load_time, proportional, size, {step: t - started for step, t in timeline.items()}


# The steps in the order a start goes through them, with the names printed.
STEPS = [
    ("process start", "process started (exec done)"),
    ("linked", "libraries loaded and relocated"),
    ("gtk-ready", "GTK ready (display open)"),
    ("run", "event loop asked for"),
    ("startup", "application startup"),
    ("activated", "application activated"),
    ("view-created", "web view created"),
    ("load-started", "load asked for"),
    ("window-mapped", "window mapped"),
    ("network process", "network process started"),
    ("web process", "web process started"),
    ("provisional-start", "load started (WebKit)"),
    ("connected", "connection up (TCP + TLS)"),
    ("request", "request received (none: cached)"),
    ("response", "response sent"),
    ("committed", "committed"),
    ("first-frame", "first frame after commit"),
    ("finished", "load finished (WebKit)"),
    ("load event", "page's load event (beacon)"),
]


def summary(values):
    return statistics.median(values), min(values), max(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--baseline", required=True)
    parser.add_argument("--marks", help="the start-up marks library (preloaded into the app and the bare view)")
    parser.add_argument("--surf", default=shutil.which("surf"), help="surf, the peer; default: from PATH if installed")
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PATH",
                        help="another build of the app in the same rounds, e.g. the one before a change")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--tls-dir", required=True)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--settle", type=float, default=5.0)
    args = parser.parse_args()

    cert, key = os.path.join(args.tls_dir, "cert.pem"), os.path.join(args.tls_dir, "key.pem")
    if not (os.path.exists(cert) and os.path.exists(key)):
        os.makedirs(args.tls_dir, exist_ok=True)
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", key, "-out", cert, "-days", "30", "-subj", "/CN=localhost",
                        "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"], check=True, capture_output=True)
    server = Server(args.port, cert, key)
    url = f"https://localhost:{server.port}/"
    commands = {"app": [args.app], "bare view": [args.baseline, url, cert, "localhost"]}
    if args.surf:
        # -t: the page's self-signed certificate is accepted (surf has no
        # per-host trust); the rest is surf's defaults.
        commands["surf"] = [args.surf, "-t", url]
    marks = {"app": args.marks, "bare view": args.marks}
    for also in args.also:
        name, path = also.split("=", 1)
        commands[name] = [path]
        marks[name] = args.marks
    xvfb, display = start_xvfb()
    scratch = tempfile.mkdtemp(prefix="brisvelde-bench-")
    results = {(name, kind): {"time": [], "pss": [], "footprint": [], "timeline": []}
               for name in commands for kind in ("first", "second")}
    try:
        for run in range(args.runs + 1):  # the first round warms the system's caches and is not counted
            for name, command in commands.items():
                home = os.path.join(scratch, f"{name.replace(' ', '-')}-{run}")
                os.makedirs(home)
                for kind in ("first", "second"):
                    t, p, size, timeline = run_once(command, home, display, server, args.settle, marks.get(name))
                    if run > 0:
                        r = results[(name, kind)]
                        r["time"].append(t)
                        r["pss"].append(p)
                        r["footprint"].append(size)
                        r["timeline"].append(timeline)
                    print(f"  run {run} {name:9} {kind:6} start: {t:6.3f} s  PSS: {p / 2**20:7.1f} MiB"
                          f"  footprint: {size / 2**20:7.1f} MiB", file=sys.stderr, flush=True)
    finally:
        xvfb.terminate()
        shutil.rmtree(scratch, ignore_errors=True)

    print(f"\n{args.runs} runs each, interleaved ({', '.join(commands)}), median (min-max)\n")
    print(f"{'':22} {'load event (s)':>24} {'PSS (MiB)':>26} {'footprint (MiB)':>26}")
    for kind in ("first", "second"):
        for name in commands:
            r = results[(name, kind)]
            row = f"{name + ', ' + kind + ' start':22}"
            for key, scale, width in (("time", 1, 8), ("pss", 2**20, 10), ("footprint", 2**20, 10)):
                m, lo, hi = (v / scale for v in summary(r[key]))
                row += f" {m:{width}.3f} ({lo:.3f}-{hi:.3f})" if key == "time" else f" {m:{width}.1f} ({lo:.1f}-{hi:.1f})"
            print(row)
        for peer in [n for n in commands if n != "app"]:
            a, b = results[("app", kind)], results[(peer, kind)]
            row = f"{'app / ' + peer:22}"
            for key, width in (("time", 8), ("pss", 10), ("footprint", 10)):
                ratios = [x / y for x, y in zip(a[key], b[key])]
                row += f" {statistics.median(ratios):{width}.3f} ({min(ratios):.3f}-{max(ratios):.3f})"
            print(row)
        print()

    print("Ratios (second start, median of the rounds' ratios):")
    for peer in [n for n in commands if n != "app"]:
        a, b = results[("app", "second")], results[(peer, "second")]
        t = statistics.median(x / y for x, y in zip(a["time"], b["time"]))
        m = statistics.median(x / y for x, y in zip(a["pss"], b["pss"]))
        print(f"  start-up app / {peer}: {t:.3f}    PSS app / {peer}: {m:.3f}")

    if args.marks:
        print("\nStart-up timeline, second start, ms from exec (median of the runs; - : not seen)\n")
        named = [n for n in commands if marks.get(n)]
        print(f"{'step':34}" + "".join(f"{n:>12}" for n in named))
        for step, label in STEPS:
            row = f"{label:34}"
            for name in named:
                seen = [tl[step] for tl in results[(name, "second")]["timeline"] if step in tl]
                row += f"{statistics.median(seen) * 1000:12.0f}" if seen else f"{'-':>12}"
            print(row)


if __name__ == "__main__":
    main()
