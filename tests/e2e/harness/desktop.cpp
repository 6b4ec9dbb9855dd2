#include "desktop.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "process.hpp"

namespace e2e {

std::string xdotool(const std::string& display, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"env", "DISPLAY=" + display, "xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv);
}

std::optional<std::string> clipboard_text(const std::string& display) {
  int status = 0;
  std::string text = run_command({"env", "DISPLAY=" + display, "xclip", "-o", "-selection", "clipboard"}, &status);
  if (status != 0) return std::nullopt;
  return text;
}

void drag(const std::string& display, int from_x, int from_y, int to_x, int to_y) {
  using namespace std::chrono_literals;
  xdotool(display, {"mousemove", "--sync", std::to_string(from_x), std::to_string(from_y)});
  xdotool(display, {"mousedown", "1"});
  constexpr int kSteps = 20;
  for (int i = 1; i <= kSteps; ++i) {
    const int x = from_x + (to_x - from_x) * i / kSteps;
    const int y = from_y + (to_y - from_y) * i / kSteps;
    xdotool(display, {"mousemove", std::to_string(x), std::to_string(y)});
    std::this_thread::sleep_for(30ms);
  }
  // A last wiggle over the target, so the drop lands after its motion was answered.
  xdotool(display, {"mousemove", std::to_string(to_x + 2), std::to_string(to_y + 2)});
  std::this_thread::sleep_for(200ms);
  xdotool(display, {"mousemove", std::to_string(to_x), std::to_string(to_y)});
  std::this_thread::sleep_for(200ms);
  xdotool(display, {"mouseup", "1"});
}

namespace {

struct Connection {
  explicit Connection(const std::string& display) : handle(XOpenDisplay(display.c_str())) {
    if (!handle) throw std::runtime_error("cannot open display " + display);
  }
  ~Connection() { XCloseDisplay(handle); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Display* handle;
};

}  // namespace

bool stacked_above(const std::string& display, unsigned long upper, unsigned long lower) {
  Connection x(display);
  Window root = DefaultRootWindow(x.handle), parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(x.handle, root, &root, &parent, &children, &n)) return false;
  // Bottom to top.
  std::optional<unsigned int> upper_at, lower_at;
  for (unsigned int i = 0; i < n; ++i) {
    if (children[i] == upper) upper_at = i;
    if (children[i] == lower) lower_at = i;
  }
  if (children) XFree(children);
  return upper_at && lower_at && *upper_at > *lower_at;
}

unsigned long focused_window(const std::string& display) {
  Connection x(display);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(x.handle, &focus, &revert);
  return focus;
}

WindowManagerRequests::WindowManagerRequests(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {
  if (!m_display) throw std::runtime_error("cannot open display " + display);
  // Any number of clients may listen for this on the root window; only the
  // (absent) window manager would redirect.
  XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
  XSync(m_display, False);
}

WindowManagerRequests::~WindowManagerRequests() { XCloseDisplay(m_display); }

std::vector<std::string> WindowManagerRequests::of(unsigned long window) {
  const Atom wm_state = XInternAtom(m_display, "_NET_WM_STATE", False);
  const Atom change_state = XInternAtom(m_display, "WM_CHANGE_STATE", False);
  const Atom fullscreen = XInternAtom(m_display, "_NET_WM_STATE_FULLSCREEN", False);
  const Atom maximized = XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  constexpr long kAdd = 1;
  XSync(m_display, False);
  while (XPending(m_display) > 0) {
    XEvent event;
    XNextEvent(m_display, &event);
    if (event.type != ClientMessage) continue;
    const XClientMessageEvent& message = event.xclient;
    if (message.message_type == wm_state && message.data.l[0] == kAdd) {
      for (long atom : {message.data.l[1], message.data.l[2]}) {
        if (static_cast<Atom>(atom) == fullscreen) m_seen.emplace_back(message.window, "fullscreen");
        if (static_cast<Atom>(atom) == maximized) m_seen.emplace_back(message.window, "maximize");
      }
    } else if (message.message_type == change_state && message.data.l[0] == IconicState) {
      m_seen.emplace_back(message.window, "minimize");
    }
  }
  std::vector<std::string> out;
  for (const auto& [from, request] : m_seen) {
    if (from == window) out.push_back(request);
  }
  return out;
}

}  // namespace e2e
