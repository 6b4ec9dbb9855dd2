#pragma once

#include <webkit/webkit.h>

namespace shell {

struct WindowState;

// Gives the top-level documents of the web view that `manager` serves (the
// window's) the page side of the request channel, and answers its messages,
// each one with a refusal matched against the window's grants.
void install_request_channel(WindowState& state, WebKitUserContentManager* manager);

}  // namespace shell
