// Handing an address to the user's own program for it: the desktop's
// default handler for its scheme (a browser, a mail client).
#pragma once

#include <chrono>
#include <string_view>

namespace shell {

// Starts the desktop's default handler for `uri`'s scheme with `uri`, and
// with an activation token from the display of the application's active
// window, so that the desktop brings the handler to the front. One hand-off
// at a time, in the order asked; holds the caller at most `bound` and never
// waits for the handler itself. Reports nothing: no handler, a handler that
// fails to start, or one not started in time is dropped without a trace.
void open_with_default_handler(std::string_view uri, std::chrono::milliseconds bound) noexcept;

}  // namespace shell
