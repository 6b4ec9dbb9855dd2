// Where the window's hand-off allowance comes from: the toolkit's presses
// and the trusted presses the page's documents receive (see
// shell/input_allowance.hpp).
#pragma once

#include "window_state.hpp"

namespace shell {

// The page side, in every frame: part of building the web view.
void install_press_notices(WebKitUserContentManager* manager);

// Feeds `state->allowance` from the window's input and the view's notices.
// `state` outlives both: it belongs to the window.
void track_user_input(GtkWindow* window, WebKitWebView* view, WindowState* state);

}  // namespace shell
