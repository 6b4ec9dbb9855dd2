#pragma once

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

}  // namespace brisvelde
