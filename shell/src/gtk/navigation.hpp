#pragma once

#include "window_state.hpp"

namespace shell {

// Routes the web view's navigation and new-window decisions to the window's
// hooks. `state` outlives the view's signal handlers: both belong to the window.
void connect_navigation_hooks(WebKitWebView* view, WindowState* state);

}  // namespace shell
