#pragma once

#include "shell/app.hpp"
#include "shell/hooks.hpp"

namespace brisvelde {

// Requests for a new window never make one: the home site loads in the main
// window instead, anything else goes to the desktop.
struct NewWindowHandler {
  shell::AppHandle app;
  shell::NewWindowResponse operator()(const url::Url& target, const shell::WindowFeatures& features) const;
};

}  // namespace brisvelde
