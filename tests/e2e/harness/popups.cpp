/*
 * Counts popup windows from X events on a private connection. Events pile up until shown() or
 * open() calls take_events(), which drains them into a counter of mappings and a set of windows
 * now mapped.
 */
#include "popups.hpp"

#include <X11/Xlib.h>

#include <stdexcept>

namespace e2e {

PopupWatch::PopupWatch(const std::string& display_name) : m_display(XOpenDisplay(display_name.c_str())) {
  if (!m_display) throw std::runtime_error("cannot open display " + display_name);
  // A connection of its own, so these notifications queue up nowhere else.
  XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
  XSync(m_display, False);
}

PopupWatch::~PopupWatch() { XCloseDisplay(m_display); }

void PopupWatch::take_events() {
  // The round trip brings in the events the server sent before this call; without it XPending()
  // could miss them.
  XSync(m_display, False);
  while (XPending(m_display) > 0) {
    XEvent event;
    XNextEvent(m_display, &event);
    if (event.type == MapNotify && event.xmap.override_redirect) {
      ++m_shown;
      m_mapped.insert(event.xmap.window);
    } else if (event.type == UnmapNotify) {
      m_mapped.erase(event.xunmap.window);
    } else if (event.type == DestroyNotify) {
      m_mapped.erase(event.xdestroywindow.window);
    }
  }
}

int PopupWatch::shown() {
  take_events();
  return m_shown;
}

bool PopupWatch::open() {
  take_events();
  return !m_mapped.empty();
}

}  // namespace e2e
