// IPv4 addresses in the forms browsers accept: one to four parts, each
// decimal, octal ("0" prefix) or hexadecimal ("0x" prefix).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace url::detail {

// Whether a domain's last label makes it an IPv4 address (or a failure).
bool ends_in_a_number(std::string_view domain);

std::optional<std::uint32_t> parse_ipv4(std::string_view input);

std::string serialize_ipv4(std::uint32_t address);

}  // namespace url::detail
