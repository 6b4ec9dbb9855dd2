#pragma once

#include <webkit/webkit.h>

#include <string_view>

#include "shell/error.hpp"
#include "toolkit/gref.hpp"

namespace shell {

// The persistent store of website data: cookies, site storage and cache in
// per-user folders named after the application id, under the XDG data and
// cache folders.
Result<GRef<WebKitNetworkSession>> create_network_session(std::string_view application_id);

}  // namespace shell
