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

bool has_ace_prefix(std::string_view label) {
  return label.size() >= 4 && detail::equals_ignoring_ascii_case(label.substr(0, 4), "xn--");
}

bool is_ascii(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Length of the label separator at the start of `s`: "." or one of the
// full stops that UTS #46 maps to it (U+3002, U+FF0E, U+FF61); 0 if none.
std::size_t separator_length(std::string_view s) {
  if (s.starts_with('.')) return 1;
  if (s.starts_with("\xE3\x80\x82") || s.starts_with("\xEF\xBC\x8E") || s.starts_with("\xEF\xBD\xA1")) {
    return 3;
  }
  return 0;
}

using IcuConversion = int32_t (*)(const UIDNA*, const char*, int32_t, char*, int32_t, UIDNAInfo*,
                                  UErrorCode*);

// Appends one of ICU's UTF-8 conversions of `input` to `out`. Fails on any
// error the URL Standard cares about.
bool append_converted(std::string& out, std::string_view input, IcuConversion convert) {
  const UIDNA* idna = uts46();
  if (idna == nullptr || input.size() > INT32_MAX / 4) return false;
  const std::size_t start = out.size();
  std::size_t capacity = input.size() + 64;
  for (int attempt = 0; attempt < 2; ++attempt) {
    out.resize(start + capacity);
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length = convert(idna, input.data(), static_cast<int32_t>(input.size()), out.data() + start,
                             static_cast<int32_t>(capacity), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0 && length > 0) {
      capacity = static_cast<std::size_t>(length);
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~ignored_errors) != 0) return false;
    out.resize(start + static_cast<std::size_t>(length));
    return true;
  }
  return false;
}

// One piece of the domain between separators; it may still become several
// labels (U+2488 maps to "1.").
bool append_ascii_piece(std::string& out, std::string_view piece) {
  if (is_ascii(piece) && !has_ace_prefix(piece)) {
    // UTS #46 with these settings does nothing to such a label but lowercase it.
    for (char c : piece) out += detail::to_ascii_lower(c);
    return true;
  }
  return append_converted(out, piece, uidna_nameToASCII_UTF8);
}

bool satisfies_bidi_rule(std::string_view ascii_domain) {
  std::string unicode;
  while (true) {
    auto dot = ascii_domain.find('.');
    auto label = ascii_domain.substr(0, dot);
    // Only an "xn--" label can hold a right-to-left character.
    if (has_ace_prefix(label)) {
      unicode.clear();
      if (!append_converted(unicode, label, uidna_labelToUnicodeUTF8)) return false;
      if (!detail::label_satisfies_bidi_rule(unicode)) return false;
    }
    if (dot == std::string_view::npos) return true;
    ascii_domain.remove_prefix(dot + 1);
  }
}

}  // namespace

// ICU is given one piece at a time: over a whole name its work grows with
// the square of the number of labels. Splitting at the separators first is
// the same processing, as no mapping or normalization crosses a full stop.
std::optional<std::string> domain_to_ascii(std::string_view domain) {
  std::string result;
  result.reserve(domain.size());
  bool needs_bidi_check = false;
  std::size_t piece_start = 0;
  for (std::size_t i = 0; i <= domain.size();) {
    const std::size_t separator = i < domain.size() ? separator_length(domain.substr(i)) : 0;
    if (i < domain.size() && separator == 0) {
      ++i;
      continue;
    }
    const auto piece = domain.substr(piece_start, i - piece_start);
    if (!append_ascii_piece(result, piece)) return std::nullopt;
    needs_bidi_check = needs_bidi_check || !is_ascii(piece) || has_ace_prefix(piece);
    if (i == domain.size()) break;
    result += '.';
    i += separator;
    piece_start = i;
  }
  if (result.empty() || !is_ascii(result)) return std::nullopt;
  if (needs_bidi_check && !satisfies_bidi_rule(result)) return std::nullopt;
  return result;
}

}  // namespace url
