// Reads what the X server shows: the app's windows, their geometry, size
// hints and icon; and asks a window to close as a window manager would.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace e2e {

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};

struct SizeHints {
  std::optional<int> min_width, min_height, max_width, max_height;
};

class X11 {
 public:
  explicit X11(const std::string& display_name);
  ~X11();
  X11(const X11&) = delete;
  X11& operator=(const X11&) = delete;

  // Mapped top-level windows of process `pid` (by _NET_WM_PID).
  std::vector<unsigned long> windows_of(pid_t pid);
  std::string title(unsigned long window);
  Geometry geometry(unsigned long window);
  SizeHints size_hints(unsigned long window);
  // _NET_WM_ICON: width, height, then ARGB pixels.
  std::vector<unsigned long> icon(unsigned long window);
  void request_close(unsigned long window);

 private:
  Display* m_display;
};

}  // namespace e2e
