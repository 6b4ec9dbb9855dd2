#pragma once

#include "shell/hooks.hpp"
#include "shell/window.hpp"

namespace brisvelde {

// Downloads go into the user's download folder without asking: the shell
// places each file, and the hook approves every download. A finished
// download needs nothing: no dialog, no progress display, no message.
bool on_download_request(const shell::WebViewRef& view, shell::DownloadEvent& event);

}  // namespace brisvelde
