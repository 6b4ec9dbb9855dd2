// What a user does around the app on the test display: raw input through
// xdotool (drags, held keys, wheel turns) and reading the clipboard.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _XDisplay Display;

namespace e2e {

// Runs xdotool with `args` on `display` and gives its output.
std::string xdotool(const std::string& display, const std::vector<std::string>& args);

// The clipboard's text as another program on `display` reads it; nothing
// when no program offers text there.
std::optional<std::string> clipboard_text(const std::string& display);

// A drag with the left button from one point of the screen to another,
// moved in small steps so that both sides see the drag's motion.
void drag(const std::string& display, int from_x, int from_y, int to_x, int to_y);

// Whether top-level window `upper` is stacked above `lower`.
bool stacked_above(const std::string& display, unsigned long upper, unsigned long lower);

// The window that has the keyboard focus, as the X server reports it.
unsigned long focused_window(const std::string& display);

// What windows ask of the window manager, as the root window receives it:
// "fullscreen", "maximize" and "minimize". The test display runs no window
// manager, so nobody grants these requests; a test sees that they were made.
class WindowManagerRequests {
 public:
  explicit WindowManagerRequests(const std::string& display);
  ~WindowManagerRequests();
  WindowManagerRequests(const WindowManagerRequests&) = delete;
  WindowManagerRequests& operator=(const WindowManagerRequests&) = delete;

  // Every request `window` made since this object was created, in order.
  std::vector<std::string> of(unsigned long window);

 private:
  Display* m_display;
  std::vector<std::pair<unsigned long, std::string>> m_seen;
};

}  // namespace e2e
