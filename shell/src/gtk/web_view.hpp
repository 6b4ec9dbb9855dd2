#pragma once

#include <webkit/webkit.h>

#include "app_state.hpp"
#include "shell/gref.hpp"
#include "shell/window.hpp"

namespace shell {

// A web view with the shell's defaults, the facilities' scripts and the
// window's own document-start scripts.
GRef<WebKitWebView> create_web_view(const AppState& app, const WindowSpec& spec);

}  // namespace shell
