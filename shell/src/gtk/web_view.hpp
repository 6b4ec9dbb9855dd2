#pragma once

#include "app_state.hpp"
#include "shell/window.hpp"
#include "window_state.hpp"

namespace shell {

// Gives the window a web view with the shell's defaults, the request
// channel, the facilities' scripts and the window's own document-start
// scripts.
void create_web_view(const AppState& app, const WindowSpec& spec, WindowState& state);

}  // namespace shell
