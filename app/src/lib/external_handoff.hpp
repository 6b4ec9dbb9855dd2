#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "url/url.hpp"

namespace brisvelde {

// Hands one address to the desktop's default handler (browser, mail client)
// and waits for the launcher to exit, at most LAUNCHER_DEADLINE. Answers the
// launcher's exit status, as run_launcher does.
std::optional<int> open_externally(std::string_view url_text) noexcept;

// The one way out for refused addresses: hands `u` over when its scheme is
// one the desktop may open for a page (see may_hand_off), drops it otherwise.
// The window carries on either way; what was not handed over is logged as a
// notice with the reason, naming the address's scheme and host only.
void hand_off(const url::Url& u) noexcept;

// How long a launcher may hold the app. A desktop launcher hands the address
// over and is back in a moment; one still running after this is not coming
// back, and the window, frozen while it waits, must come back regardless.
inline constexpr std::chrono::milliseconds LAUNCHER_DEADLINE{5000};

// Runs `program` (an absolute path) with the arguments "open" and
// `url_text`, its standard streams on the null device, and waits for it.
// Answers its exit status, or nothing when it did not start, was killed, or
// was still running at `deadline`; then it is killed with everything in its
// process group, and reaped. Text that does not start with an ASCII letter
// is not run at all: every serialized URL starts with its scheme, and
// anything else could be taken for an option.
std::optional<int> run_launcher(const char* program, std::string_view url_text,
                                std::chrono::milliseconds deadline = LAUNCHER_DEADLINE) noexcept;

}  // namespace brisvelde
