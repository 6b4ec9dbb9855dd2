#pragma once

#include <webkit/webkit.h>

#include <filesystem>
#include <string_view>

#include "shell/error.hpp"
#include "toolkit/gref.hpp"

namespace shell {

// The app's own per-user folder under the XDG data folder, named after the
// application id: website data, and the records of unfinished downloads.
std::filesystem::path application_data_dir(std::string_view application_id);

// The persistent store of website data: cookies, site storage and cache in
// per-user folders named after the application id, under the XDG data and
// cache folders.
Result<GRef<WebKitNetworkSession>> create_network_session(std::string_view application_id);

}  // namespace shell
