// Handing an address to the user's own program for it: the desktop's
// default handler for its scheme (a browser, a mail client).
#pragma once

#include <chrono>
#include <string_view>

namespace shell {

// Starts the desktop's default handler for `uri`'s scheme with `uri`, and
// with an activation token from the display of the application's active
// window, so that the desktop brings the handler to the front. Handlers
// start one at a time, in the order asked, on a thread of the shell's own.
// Holds the caller for the look-up and the token (and, while a flood of
// hand-offs fills the queue, for room in it), at most `bound`; never for a
// start or the handler itself. The caller hears nothing back: no handler, a
// handler that fails to start, or a hand-off that found no room in time is
// dropped, with a notice in the shell's log naming the reason and the
// address's scheme and host only.
void open_with_default_handler(std::string_view uri, std::chrono::milliseconds bound) noexcept;

}  // namespace shell
