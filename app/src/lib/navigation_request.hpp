#pragma once

#include "shell/hooks.hpp"

namespace brisvelde {

// Before every navigation of the main window, frames included: the home site
// loads; anything else is cancelled and, when it carries the allowance of the
// user's input, handed to the desktop. The window keeps its page, or, with
// none to keep, shows the shell's elsewhere page and hands off nothing.
shell::NavigationDecision on_navigation_request(const shell::NavigationRequest& request);

}  // namespace brisvelde
