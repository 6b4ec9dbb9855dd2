#pragma once

#include <string_view>

#include "url/url.hpp"

namespace brisvelde {

// The home site and the schemes that carry no address of their own ("about",
// "data", "blob") may load in the window; nothing else. Exact comparisons:
// the parser has already lowercased scheme and host.
bool is_allowed_url_for(const url::Url& u, std::string_view home_host) noexcept;

// The same for this build's home site.
bool is_allowed_url(const url::Url& u) noexcept;

// Refused addresses that may be handed to the desktop: web and mail
// addresses and phone numbers, never local files or other applications.
bool may_hand_off(const url::Url& u) noexcept;

}  // namespace brisvelde
