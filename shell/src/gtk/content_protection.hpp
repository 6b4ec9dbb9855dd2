#pragma once

#include <gtk/gtk.h>

namespace shell {

// Asks the window system to keep the window's content out of screenshots,
// recordings and screen sharing. Answers whether it will. X11 and Wayland
// offer no per-window capture exclusion, so on Linux it answers false: the
// request is made and reported as unsupported, never faked.
bool apply_content_protection(GtkWindow* window);

}  // namespace shell
