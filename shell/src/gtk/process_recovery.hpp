// A window whose web process ends or hangs recovers by itself: one reload
// after an end, the shell's error page after a second end within
// RELOAD_GRACE or a hang of UNRESPONSIVE_LIMIT (shell/page_recovery.hpp).
#pragma once

#include "window_state.hpp"

namespace shell {

// `state` outlives the view's signal handlers: both belong to the window.
void recover_from_process_ends(WebKitWebView* view, WindowState* state);

}  // namespace shell
