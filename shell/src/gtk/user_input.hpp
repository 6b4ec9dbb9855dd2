// Where the window's hand-off allowance comes from: the toolkit's presses
// and the trusted presses the page's documents receive (see
// core/input_allowance.hpp).
#pragma once

#include <webkit/webkit.h>

namespace shell {

struct WindowState;

// The page side, in every frame: part of building the web view.
void install_press_notices(WebKitUserContentManager* manager);

// Feeds the window's allowance from the window's input and the view's notices.
void track_user_input(WindowState& state);

}  // namespace shell
