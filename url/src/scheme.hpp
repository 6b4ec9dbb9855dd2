// The special schemes and their default ports.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace url::detail {

struct SpecialScheme {
  std::string_view name;
  // Empty for "file", which is special but has no default port.
  std::optional<std::uint16_t> default_port;
};

inline constexpr SpecialScheme special_schemes[] = {
    {"ftp", 21}, {"file", std::nullopt}, {"http", 80},
    {"https", 443}, {"ws", 80}, {"wss", 443},
};

// Matches exact lowercase names only, and returns a pointer into the static table or null.
constexpr const SpecialScheme* find_special_scheme(std::string_view scheme) {
  for (const auto& s : special_schemes) {
    if (s.name == scheme) return &s;
  }
  return nullptr;
}

constexpr bool is_special_scheme(std::string_view scheme) {
  return find_special_scheme(scheme) != nullptr;
}

// An empty result means either an unknown scheme or "file"; is_special_scheme tells the two apart.
constexpr std::optional<std::uint16_t> default_port(std::string_view scheme) {
  const auto* s = find_special_scheme(scheme);
  return s ? s->default_port : std::nullopt;
}

}  // namespace url::detail
