// Asks an X11 window to close as a window manager does when the user clicks
// its close button (WM_DELETE_WINDOW), on the display in $DISPLAY.
//
//   close_window <window id>
#include <cstdlib>
#include <iostream>
#include <string>

#include "harness/x11.hpp"

int main(int argc, char** argv) {
  const char* display = std::getenv("DISPLAY");
  if (argc != 2 || display == nullptr) {
    std::cerr << "usage: DISPLAY=:N close_window <window id>\n";
    return 2;
  }
  try {
    e2e::X11 x11(display);
    x11.request_close(std::stoul(argv[1], nullptr, 0));
  } catch (const std::exception& error) {
    std::cerr << "close_window: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
