// The host parser on its own, for callers that have a host but no URL.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "url/url.hpp"

namespace url {

// Parses a host as the URL parser does for a special URL (`special` true:
// domain, IPv4 or IPv6) or for any other URL (false: IPv6 or opaque host).
// `input` is UTF-8 as written in a URL, percent-encoding included.
std::optional<Host> parse_host(std::string_view input, bool special = true);

// Domain to ASCII: UTS #46 processing through ICU, non-transitional, with
// CheckBidi and CheckJoiners on and the hyphen, STD3 and DNS-length checks
// off. `domain` is UTF-8. An empty result is a failure.
std::optional<std::string> domain_to_ascii(std::string_view domain);

}  // namespace url
