#pragma once

#include <optional>
#include <string_view>

#include "url/url.hpp"

namespace brisvelde {

// Hands one address to the desktop's default handler (browser, mail client)
// and waits for the launcher to exit. Reports nothing: a failed hand-off is
// dropped, and the caller carries on as if it had worked.
void open_externally(std::string_view url_text) noexcept;

// The one way out for refused addresses: hands `u` over when its scheme is
// one the desktop may open for a page (see may_hand_off), drops it otherwise.
void hand_off(const url::Url& u) noexcept;

// Runs `program` (an absolute path) with the arguments "open" and
// `url_text`, its standard streams on the null device, and waits for it.
// Answers its exit status, or nothing when it did not start or was killed.
// Text that does not start with an ASCII letter is not run at all: every
// serialized URL starts with its scheme, and anything else could be taken
// for an option.
std::optional<int> run_launcher(const char* program, std::string_view url_text) noexcept;

}  // namespace brisvelde
