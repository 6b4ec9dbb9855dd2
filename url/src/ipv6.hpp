// IPv6 addresses: the bracketed text of a host, with "::" compression and an
// optional dotted IPv4 tail; serialized in the compressed lowercase form.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url::detail {

using Ipv6Address = std::array<std::uint16_t, 8>;

// `input` is the text between the brackets.
std::optional<Ipv6Address> parse_ipv6(std::string_view input);

// Without brackets.
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace url::detail
