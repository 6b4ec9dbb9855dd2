#include <unicode/uidna.h>

#include <climits>
#include <cstdint>

#include "ascii.hpp"
#include "bidi_rule.hpp"
#include "url/host.hpp"

namespace url {

namespace {

// The ICU object is immutable after it is opened, so one instance serves
// every thread. It is never closed: it lives as long as the process.
// UIDNA_CHECK_BIDI is left out on purpose: the Bidi rule is checked per label
// in bidi_rule.cpp.
const UIDNA* uts46() {
  static const UIDNA* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* idna = uidna_openUTS46(UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                                      UIDNA_NONTRANSITIONAL_TO_UNICODE,
                                  &status);
    return U_SUCCESS(status) ? idna : nullptr;
  }();
  return instance;
}

// ICU reports these unconditionally; the URL Standard turns the checks off.
constexpr std::uint32_t ignored_errors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && detail::equals_ignoring_ascii_case(label.substr(0, 4), "xn--");
}

// Whether any label is an ASCII-compatible encoding ("xn--") or non-ASCII.
bool needs_uts46(std::string_view domain) {
  std::size_t label_start = 0;
  for (std::size_t i = 0; i <= domain.size(); ++i) {
    if (i < domain.size() && static_cast<unsigned char>(domain[i]) >= 0x80) return true;
    if (i == domain.size() || domain[i] == '.') {
      if (starts_with_ace_prefix(domain.substr(label_start, i - label_start))) return true;
      label_start = i + 1;
    }
  }
  return false;
}

// Runs one of ICU's UTF-8 conversions into a string, growing it once if the
// first guess is too small. Fails on any error the URL Standard cares about.
template <typename Convert>
std::optional<std::string> convert(std::string_view input, Convert convert_fn) {
  const UIDNA* idna = uts46();
  if (idna == nullptr || input.size() > INT32_MAX / 4) return std::nullopt;
  std::string out(input.size() + 64, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length = convert_fn(idna, input.data(), static_cast<int32_t>(input.size()), out.data(),
                                static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0 && length > 0) {
      out.assign(static_cast<std::size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~ignored_errors) != 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return std::nullopt;
}

bool satisfies_bidi_rule(std::string_view ascii_domain) {
  // Only an "xn--" label can hold a right-to-left character.
  if (!needs_uts46(ascii_domain)) return true;
  auto unicode = convert(ascii_domain, uidna_nameToUnicodeUTF8);
  if (!unicode) return false;
  std::string_view rest = *unicode;
  while (true) {
    auto dot = rest.find('.');
    if (!detail::label_satisfies_bidi_rule(rest.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    rest.remove_prefix(dot + 1);
  }
}

}  // namespace

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  std::optional<std::string> result;
  if (!needs_uts46(domain)) {
    // UTS #46 with these settings does nothing to such a domain but lowercase it.
    result.emplace(domain);
    for (char& c : *result) c = detail::to_ascii_lower(c);
  } else {
    result = convert(domain, uidna_nameToASCII_UTF8);
    if (result && !satisfies_bidi_rule(*result)) return std::nullopt;
  }
  if (!result || result->empty()) return std::nullopt;
  for (char c : *result) {
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
  }
  return result;
}

}  // namespace url
