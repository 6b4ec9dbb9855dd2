/*
 * Decides whether a domain has to be an IPv4 address, parses it into one 32-bit number and prints
 * that number as dotted decimal. ends_in_a_number looks only at the last label, and parse_ipv4
 * then holds the whole text to the address rules. Both read single parts through
 * parse_ipv4_number.
 */
#include "ipv4.hpp"

#include <array>

#include "ascii.hpp"

namespace url::detail {

namespace {

// Values above 2^32 can never be valid, so larger ones are clamped there and
// arbitrarily long digit strings cannot overflow.
constexpr std::uint64_t clamp_limit = std::uint64_t{1} << 32;

bool is_radix_digit(char c, unsigned radix) {
  switch (radix) {
    case 8: return c >= '0' && c <= '7';
    case 10: return is_ascii_digit(c);
    default: return is_ascii_hex_digit(c);
  }
}

std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  unsigned radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  // A bare "0x" counts as zero. A lone "0" never gets its prefix stripped, as both prefixes need
  // two characters.
  if (input.empty()) return 0;
  std::uint64_t value = 0;
  for (char c : input) {
    if (!is_radix_digit(c, radix)) return std::nullopt;
    value = value * radix + static_cast<std::uint64_t>(hex_value(c));
    // Once clamped, the value returns to the limit after each further digit, so it stays out of
    // range for the checks in parse_ipv4.
    if (value > clamp_limit) value = clamp_limit;
  }
  return value;
}

std::string_view last_part(std::string_view input) {
  auto dot = input.rfind('.');
  return dot == std::string_view::npos ? input : input.substr(dot + 1);
}

}  // namespace

bool ends_in_a_number(std::string_view domain) {
  if (domain.empty()) return false;
  if (domain.back() == '.') domain.remove_suffix(1);
  auto last = last_part(domain);
  if (!last.empty()) {
    bool all_digits = true;
    for (char c : last) all_digits = all_digits && is_ascii_digit(c);
    if (all_digits) return true;
  }
  return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
  if (!input.empty() && input.back() == '.' && input.size() > 1) input.remove_suffix(1);

  std::array<std::uint64_t, 4> numbers{};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    auto dot = input.find('.', start);
    auto part = input.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (count == numbers.size()) return std::nullopt;
    auto n = parse_ipv4_number(part);
    if (!n) return std::nullopt;
    numbers[count++] = *n;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }

  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (numbers[i] > 255) return std::nullopt;
  }
  const std::uint64_t last = numbers[count - 1];
  // The last part fills all the bytes the earlier parts leave. With two parts the limit is 2^24,
  // so "127.1" becomes 127 * 2^24 + 1, which is 127.0.0.1. With one part it is 2^32, which the
  // clamped value does not pass.
  if (last >= (std::uint64_t{1} << (8 * (5 - count)))) return std::nullopt;

  std::uint64_t address = last;
  for (std::size_t i = 0; i + 1 < count; ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xffu);
    if (shift > 0) out += '.';
  }
  return out;
}

}  // namespace url::detail
