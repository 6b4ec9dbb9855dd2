// Handing an address to the user's own program for it: the desktop's
// default handler for its scheme (a browser, a mail client).
#pragma once

#include <gdk/gdk.h>

#include <chrono>

#include "url/url.hpp"

namespace shell {

// How long a hand-off may hold the window. Finding the handler takes
// milliseconds; one not found after this is not coming, and the window,
// frozen while it waits, must come back regardless.
inline constexpr std::chrono::milliseconds HAND_OFF_BOUND{5000};

// Starts the desktop's default handler for `address`'s scheme with
// `address`, and with an activation token from `display` (the display of the
// window the user acted in; none: no token), so that the desktop brings the
// handler to the front. Handlers start one at a time, in the order asked, on
// a thread of the shell's own. Holds the caller for the look-up and the
// token (and, while a flood of hand-offs fills the queue, for room in it), at
// most `bound`; never for a start or the handler itself. The caller hears
// nothing back: no handler, a handler that fails to start, or a hand-off that
// found no room in time is dropped, with a notice in the shell's log naming
// the reason and the address's scheme and host only.
void hand_off(GdkDisplay* display, const url::Url& address, std::chrono::milliseconds bound = HAND_OFF_BOUND) noexcept;

}  // namespace shell
