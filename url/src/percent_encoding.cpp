/*
 * Writes bytes as "%XX" with uppercase digits and turns such escapes back into raw bytes.
 */
#include "percent_encoding.hpp"

#include "ascii.hpp"

namespace url::detail {

void append_percent_encoded_byte(std::string& out, char c) {
  static constexpr char digits[] = "0123456789ABCDEF";
  // As a signed char, a byte such as 0xE9 could give a negative index; unsigned, it yields "%E9".
  auto b = static_cast<unsigned char>(c);
  out += '%';
  out += digits[b >> 4];
  out += digits[b & 0xf];
}

void append_encoded(std::string& out, std::string_view input, EncodeSet set) {
  for (char c : input) append_encoded(out, c, set);
}

}  // namespace url::detail

namespace url {

std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    char c = input[i];
    // A malformed or cut-off escape such as "%4" is copied literally, while "%41" gives 4 * 16 + 1
    // = 65, "A".
    if (c == '%' && i + 2 < input.size() && is_ascii_hex_digit(input[i + 1]) &&
        is_ascii_hex_digit(input[i + 2])) {
      out += static_cast<char>(hex_value(input[i + 1]) * 16 + hex_value(input[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace url
