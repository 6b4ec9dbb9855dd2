// UTF-8 decoding the way the Encoding Standard does it: each maximal invalid
// subsequence becomes one U+FFFD. The parser's input is made valid UTF-8 with
// this first, so the rest of the parser can treat a code point as its bytes.
#pragma once

#include <string>
#include <string_view>

namespace url::detail {

void append_valid_utf8(std::string& out, std::string_view bytes);

inline std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  append_valid_utf8(out, bytes);
  return out;
}

}  // namespace url::detail
