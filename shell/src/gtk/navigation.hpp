#pragma once

#include <webkit/webkit.h>

namespace shell {

struct WindowState;

// Asks the window's navigation hook about a navigation (top-level or frame).
// An address the parser rejects is never loaded; without a hook everything
// else is.
[[nodiscard]] bool allows_navigation(const WindowState& state, WebKitNavigationAction* action);

// Routes the web view's requests for new windows to the window's hook; none
// ever makes a window.
void answer_new_window_requests(WindowState& state);

}  // namespace shell
