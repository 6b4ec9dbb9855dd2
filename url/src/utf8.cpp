/*
 * Copies well-formed UTF-8 through and puts U+FFFD in place of malformed bytes, using the lead
 * byte to fix the sequence length and the range of its second byte.
 */
#include "utf8.hpp"

namespace url::detail {

namespace {
constexpr std::string_view replacement = "\xEF\xBF\xBD";
}

void append_valid_utf8(std::string& out, std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    std::size_t needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (b >= 0xC2 && b <= 0xDF) {
      needed = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      needed = 2;
      // These bounds reject overlong forms after 0xE0 and surrogates after 0xED.
      if (b == 0xE0) lower = 0xA0;
      if (b == 0xED) upper = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      needed = 3;
      if (b == 0xF0) lower = 0x90;
      // Keeps the result at or below U+10FFFF.
      if (b == 0xF4) upper = 0x8F;
    } else {
      out += replacement;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::size_t seen = 0;
    while (seen < needed && j < n) {
      auto t = static_cast<unsigned char>(bytes[j]);
      if (t < lower || t > upper) break;
      // The narrowed range applies to the second byte only.
      lower = 0x80;
      upper = 0xBF;
      ++seen;
      ++j;
    }
    if (seen == needed) {
      out.append(bytes.substr(i, j - i));
    } else {
      // The offending byte is not consumed: it starts the next sequence.
      out += replacement;
    }
    // For E2 82 41, j stops at 41, so the output is one U+FFFD and then "A".
    i = j;
  }
}

}  // namespace url::detail
