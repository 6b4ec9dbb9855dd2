#pragma once

#include "shell/hooks.hpp"
#include "shell/window.hpp"

namespace brisvelde {

// Downloads go into the user's download folder without asking.
bool on_download_request(const shell::WebViewRef& view, shell::DownloadEvent& event);

}  // namespace brisvelde
