#pragma once

#include "shell/hooks.hpp"

namespace brisvelde {

// Requests for a new window never make one: the home site loads in the main
// window instead, anything else goes to the desktop when the request carries
// the allowance of the user's input (one per input event).
shell::NewWindowDecision on_new_window_request(const shell::NewWindowRequest& request);

}  // namespace brisvelde
