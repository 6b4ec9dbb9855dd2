/*
 * Turns the text of a host into a Host, or fails. A leading '[' selects the IPv6 parser, a
 * non-special scheme gives an opaque host, and other text is percent-decoded and converted to
 * ASCII before it is classed as IPv4 or a domain. Forbidden characters are looked for after that
 * conversion, so a delimiter that was escaped or mapped is refused too.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "ipv4.hpp"
#include "ipv6.hpp"
#include "percent_encoding.hpp"
#include "url/host.hpp"
#include "utf8.hpp"

namespace url {

namespace {

constexpr bool is_forbidden_host_code_point(char c) {
  switch (c) {
    case '\0': case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':':
    case '<': case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// A '%' still present after decoding is refused: "%2541" decodes once to "%41" and goes no
// further.
constexpr bool is_forbidden_domain_code_point(char c) {
  auto b = static_cast<unsigned char>(c);
  return is_forbidden_host_code_point(c) || b <= 0x1f || c == '%' || b == 0x7f;
}

std::optional<Host> parse_opaque_host(std::string_view input) {
  if (std::ranges::any_of(input, is_forbidden_host_code_point)) return std::nullopt;
  Host host{input.empty() ? HostKind::empty : HostKind::opaque, {}};
  detail::append_encoded(host.text, input, detail::EncodeSet::c0_control);
  return host;
}

}  // namespace

std::optional<Host> parse_host(std::string_view input, bool special) {
  if (input.starts_with('[')) {
    if (input.size() < 2 || !input.ends_with(']')) return std::nullopt;
    auto address = detail::parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::nullopt;
    Host host{HostKind::ipv6, "["};
    host.text += detail::serialize_ipv6(*address);
    host.text += ']';
    return host;
  }
  if (!special) return parse_opaque_host(input);
  if (input.empty()) return std::nullopt;

  auto ascii = domain_to_ascii(detail::to_valid_utf8(detail::percent_decode(input)));
  if (!ascii) return std::nullopt;
  if (std::ranges::any_of(*ascii, is_forbidden_domain_code_point)) return std::nullopt;
  if (detail::ends_in_a_number(*ascii)) {
    auto address = detail::parse_ipv4(*ascii);
    if (!address) return std::nullopt;
    return Host{HostKind::ipv4, detail::serialize_ipv4(*address)};
  }
  return Host{HostKind::domain, std::move(*ascii)};
}

}  // namespace url
