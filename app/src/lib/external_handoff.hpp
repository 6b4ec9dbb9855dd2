#pragma once

#include <chrono>
#include <string_view>

#include "url/url.hpp"

namespace brisvelde {

// Hands one address to the desktop's default handler (browser, mail client)
// with an activation token, so the desktop brings it to the front. Holds the
// caller for the look-up of the handler and the token, at most
// HANDOFF_DEADLINE; the handler starts in the background, in order. A failed
// hand-off is dropped with a notice in the log, and the caller carries on as
// if it had worked. Text that does not start with an ASCII letter is not
// handed over: every serialized URL starts with its scheme.
void open_externally(std::string_view url_text) noexcept;

// The one way out for refused addresses: hands `u` over when its scheme is
// one the desktop may open for a page (see may_hand_off), drops it otherwise.
// The window carries on either way; what was not handed over is logged as a
// notice with the reason, naming the address's scheme and host only.
void hand_off(const url::Url& u) noexcept;

// How long a hand-off may hold the app. Finding the handler takes
// milliseconds; one not found after this is not coming, and the window,
// frozen while it waits, must come back regardless.
inline constexpr std::chrono::milliseconds HANDOFF_DEADLINE{5000};

}  // namespace brisvelde
