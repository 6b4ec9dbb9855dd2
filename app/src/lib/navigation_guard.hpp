#pragma once

#include "shell/hooks.hpp"

namespace brisvelde {

// Before every navigation of the main window, frames included: the home site
// loads; anything else is cancelled and, when the user asked for it, handed
// to the desktop. The window keeps its page.
bool on_navigation_request(const shell::NavigationRequest& request);

}  // namespace brisvelde
