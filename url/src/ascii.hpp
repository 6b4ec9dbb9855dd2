// Character classes of the URL Standard. They work on bytes: every class is
// ASCII-only, so a byte of a multi-byte UTF-8 sequence never matches one.
// The ones other code reads addresses with are public (url/text.hpp).
#pragma once

#include <string_view>

#include "url/text.hpp"

namespace url::detail {

using url::equals_ignoring_ascii_case;
using url::hex_value;
using url::is_ascii_alpha;
using url::is_ascii_alphanumeric;
using url::is_ascii_digit;
using url::is_ascii_hex_digit;
using url::is_ascii_lower;
using url::is_ascii_upper;
using url::to_ascii_lower;

constexpr bool is_ascii_tab_or_newline(char c) { return c == '\t' || c == '\n' || c == '\r'; }
constexpr bool is_c0_control_or_space(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

}  // namespace url::detail
