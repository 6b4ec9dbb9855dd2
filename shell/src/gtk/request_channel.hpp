#pragma once

#include <webkit/webkit.h>

#include <string_view>

#include "shell/grants.hpp"

namespace shell {

// Gives the top-level documents of the web view that `manager` serves the
// page side of the request channel, and answers its messages, each one with a
// refusal. `grants` (null: nothing granted) must outlive the manager.
void install_request_channel(WebKitUserContentManager* manager, const GrantTable* grants,
                             std::string_view window_label);

}  // namespace shell
