/*
 * Queries windows with plain Xlib requests over one connection that each X11 object owns. A window
 * may vanish between two requests, so the constructor installs a process-wide error handler that
 * lets such a request fail, and the readers then return empty or zero results. Callers get window
 * ids from windows_of and pass them to the other methods.
 */
#include "x11.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdexcept>

namespace e2e {
namespace {

// Gives an empty list when the property is absent, has another type or is not in 32-bit format.
// The length limit counts 32-bit units, so 1 << 24 of them allow 64 MiB, ample for icons.
std::vector<unsigned long> cardinal_property(Display* d, Window w, const char* name) {
  Atom atom = XInternAtom(d, name, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(d, w, atom, 0, 1 << 24, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    if (format == 32) {
      // Xlib delivers format 32 items as C longs, 8 bytes each on 64-bit Linux, so reading them as
      // 32-bit integers would give wrong values.
      auto* values = reinterpret_cast<unsigned long*>(data);
      out.assign(values, values + count);
    }
    XFree(data);
  }
  return out;
}

XErrorHandler g_default_error_handler = nullptr;

// The app's windows come and go while the harness looks at them (menus,
// pop-ups, a window closing at the end of a test): a window listed by one
// request may be gone by the next. That is no error of the harness; Xlib's
// own handler would end the test program for it. The request then answers
// failure, which the callers handle. Every other error goes to Xlib's own.
int ignore_vanished_windows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  return g_default_error_handler ? g_default_error_handler(display, error) : 0;
}

}  // namespace

X11::X11(const std::string& display_name) : m_display(XOpenDisplay(display_name.c_str())) {
  if (!m_display) throw std::runtime_error("cannot open display " + display_name);
  XErrorHandler previous = XSetErrorHandler(ignore_vanished_windows);
  // A second X11 object finds this handler already installed; saving it as the default would make
  // it call itself without end.
  if (previous != ignore_vanished_windows) g_default_error_handler = previous;
}

X11::~X11() { XCloseDisplay(m_display); }

std::vector<unsigned long> X11::windows_of(pid_t pid) {
  std::vector<unsigned long> out;
  Window root = DefaultRootWindow(m_display), parent = 0, *children = nullptr;
  unsigned int n = 0;
  // Lists direct children of the root only, so a window that a window manager has put inside a
  // frame is not found.
  if (!XQueryTree(m_display, root, &root, &parent, &children, &n)) return out;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes attrs;
    // The attributes request fails for a window that vanished since the tree was read; it is
    // skipped like an unmapped one.
    if (!XGetWindowAttributes(m_display, children[i], &attrs) || attrs.map_state != IsViewable) continue;
    auto owner = cardinal_property(m_display, children[i], "_NET_WM_PID");
    if (!owner.empty() && static_cast<pid_t>(owner[0]) == pid) out.push_back(children[i]);
  }
  if (children) XFree(children);
  return out;
}

std::string X11::title(unsigned long window) {
  Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
  Atom name = XInternAtom(m_display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string out;
  // The limit of 1024 units is 4096 bytes; a longer title is cut there. A title of another type
  // than UTF8_STRING reads as empty.
  if (XGetWindowProperty(m_display, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    out.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return out;
}

Geometry X11::geometry(unsigned long window) {
  // Zeroed first, so a vanished window reports 0 by 0 at 0,0 and not stray memory.
  XWindowAttributes attrs{};
  XGetWindowAttributes(m_display, window, &attrs);
  return Geometry{attrs.x, attrs.y, attrs.width, attrs.height};
}

SizeHints X11::size_hints(unsigned long window) {
  SizeHints out;
  XSizeHints hints;
  long supplied = 0;
  if (XGetWMNormalHints(m_display, window, &hints, &supplied)) {
    // Only fields whose flag is set hold a value; the others stay nullopt, which differs from a
    // limit of 0.
    if (hints.flags & PMinSize) {
      out.min_width = hints.min_width;
      out.min_height = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
      out.max_width = hints.max_width;
      out.max_height = hints.max_height;
    }
  }
  return out;
}

std::vector<unsigned long> X11::icon(unsigned long window) {
  return cardinal_property(m_display, window, "_NET_WM_ICON");
}

void X11::request_close(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window,
  // which decides itself whether to close.
  XSendEvent(m_display, window, False, NoEventMask, &event);
  // Xlib buffers requests and nothing here waits for a reply, so without the flush the message
  // could stay unsent.
  XFlush(m_display);
}

}  // namespace e2e
