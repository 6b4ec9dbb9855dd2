#pragma once

#include "shell/app.hpp"
#include "shell/hooks.hpp"

namespace brisvelde {

// Requests for a new window never make one: the home site loads in the main
// window instead, anything else goes to the desktop when the request carries
// the allowance of the user's input (one per input event).
struct NewWindowHandler {
  shell::AppHandle app;
  shell::NewWindowResponse operator()(const shell::NewWindowRequest& request) const;
};

}  // namespace brisvelde
