#pragma once

#include "window_state.hpp"

namespace shell {

// Makes the view save what should be saved (download links, attachments,
// content it cannot display) through the window's download hook, with no
// dialog and nothing shown. Without a hook nothing is saved.
//
// Connect before the navigation hooks: this handler answers the navigation
// decisions for download links first, so the navigation hook never sees
// them.
void connect_download_hooks(WebKitWebView* view, const WindowState& state);

}  // namespace shell
