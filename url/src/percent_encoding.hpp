// The percent-encode sets, percent-encoding and percent-decoding.
// Input is UTF-8 already, so encoding a code point is encoding its bytes:
// every byte of a multi-byte sequence is above U+007E and thus in every set.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "url/text.hpp"

namespace url::detail {

enum class EncodeSet : unsigned char {
  c0_control,
  fragment,
  query,
  special_query,
  path,
  userinfo,
  component,
};

namespace encode_tables {

using Table = std::array<bool, 128>;

constexpr Table with(Table t, std::string_view extra) {
  for (char c : extra) t[static_cast<unsigned char>(c)] = true;
  return t;
}

constexpr Table c0_control() {
  Table t{};
  for (std::size_t i = 0; i < 0x20; ++i) t[i] = true;
  t[0x7f] = true;
  return t;
}

inline constexpr Table c0 = c0_control();
inline constexpr Table fragment = with(c0, " \"<>`");
inline constexpr Table query = with(c0, " \"#<>");
inline constexpr Table special_query = with(query, "'");
inline constexpr Table path = with(query, "?`{}");
inline constexpr Table userinfo = with(path, "/:;=@[\\]^|");
inline constexpr Table component = with(userinfo, "$%&+,");

constexpr const Table& of(EncodeSet set) {
  switch (set) {
    case EncodeSet::c0_control: return c0;
    case EncodeSet::fragment: return fragment;
    case EncodeSet::query: return query;
    case EncodeSet::special_query: return special_query;
    case EncodeSet::path: return path;
    case EncodeSet::userinfo: return userinfo;
    case EncodeSet::component: return component;
  }
  return c0;
}

}  // namespace encode_tables

constexpr bool in_encode_set(char c, EncodeSet set) {
  auto b = static_cast<unsigned char>(c);
  return b >= 0x80 || encode_tables::of(set)[b];
}

void append_percent_encoded_byte(std::string& out, char c);

inline void append_encoded(std::string& out, char c, EncodeSet set) {
  if (in_encode_set(c, set)) {
    append_percent_encoded_byte(out, c);
  } else {
    out += c;
  }
}

void append_encoded(std::string& out, std::string_view input, EncodeSet set);

using url::percent_decode;  // url/text.hpp

}  // namespace url::detail
