// A window whose web process ends or hangs recovers by itself: one reload
// after an end, the shell's error page after a second end within
// RELOAD_GRACE or a hang of UNRESPONSIVE_LIMIT, its memory page when WebKit
// ended the process for outgrowing the memory bound (core/page_recovery.hpp).
#pragma once

namespace shell {

struct WindowState;

void recover_from_process_ends(WindowState& state);

}  // namespace shell
