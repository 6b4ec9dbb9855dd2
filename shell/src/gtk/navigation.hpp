#pragma once

#include <webkit/webkit.h>

namespace shell {

struct WindowState;

// Asks the window's navigation hook about a navigation (top-level or frame),
// with the window's hand-off allowance. An address the parser rejects is
// never loaded; without a hook everything else is. A refusal that leaves the
// window with no page of the site shows the elsewhere page once the refusal
// has been answered.
[[nodiscard]] bool allows_navigation(WindowState& state, WebKitNavigationAction* action);

// Routes the web view's requests for new windows to the window's hook; none
// ever makes a window.
void answer_new_window_requests(WindowState& state);

}  // namespace shell
