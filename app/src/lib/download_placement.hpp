#pragma once

#include "shell/hooks.hpp"
#include "shell/window.hpp"

namespace brisvelde {

// Downloads go into the user's download folder without asking: the hook pins
// the folder and keeps the name the shell proposed (with any number the
// shell added). It never refuses, and a finished download needs nothing.
bool on_download_request(const shell::WebViewRef& view, shell::DownloadEvent& event);

}  // namespace brisvelde
