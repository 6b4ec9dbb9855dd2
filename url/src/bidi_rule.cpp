#include "bidi_rule.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace url::detail {

namespace {

constexpr std::uint32_t bit(UCharDirection d) { return std::uint32_t{1} << d; }

constexpr std::uint32_t rtl = bit(U_RIGHT_TO_LEFT) | bit(U_RIGHT_TO_LEFT_ARABIC) | bit(U_ARABIC_NUMBER);
constexpr std::uint32_t allowed_in_rtl_label =
    bit(U_RIGHT_TO_LEFT) | bit(U_RIGHT_TO_LEFT_ARABIC) | bit(U_ARABIC_NUMBER) |
    bit(U_EUROPEAN_NUMBER) | bit(U_EUROPEAN_NUMBER_SEPARATOR) | bit(U_COMMON_NUMBER_SEPARATOR) |
    bit(U_EUROPEAN_NUMBER_TERMINATOR) | bit(U_OTHER_NEUTRAL) | bit(U_BOUNDARY_NEUTRAL) |
    bit(U_DIR_NON_SPACING_MARK);
constexpr std::uint32_t rtl_label_end =
    bit(U_RIGHT_TO_LEFT) | bit(U_RIGHT_TO_LEFT_ARABIC) | bit(U_EUROPEAN_NUMBER) | bit(U_ARABIC_NUMBER);

}  // namespace

bool label_satisfies_bidi_rule(std::string_view label) {
  std::uint32_t seen = 0;
  std::uint32_t first = 0;
  std::uint32_t last_not_nsm = 0;
  const auto* s = reinterpret_cast<const std::uint8_t*>(label.data());
  const auto length = static_cast<std::int32_t>(label.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) return false;
    std::uint32_t d = bit(u_charDirection(c));
    if (first == 0) first = d;
    if (d != bit(U_DIR_NON_SPACING_MARK)) last_not_nsm = d;
    seen |= d;
  }
  if ((seen & rtl) == 0) return true;

  // Rule 1: an RTL label starts with R or AL (one starting with L would be
  // an LTR label, where R, AL and AN are not allowed at all).
  if ((first & (bit(U_RIGHT_TO_LEFT) | bit(U_RIGHT_TO_LEFT_ARABIC))) == 0) return false;
  // Rule 2: only these classes.
  if ((seen & ~allowed_in_rtl_label) != 0) return false;
  // Rule 3: ends in R, AL, EN or AN, then any NSMs.
  if ((last_not_nsm & rtl_label_end) == 0) return false;
  // Rule 4: not both kinds of digits.
  return !((seen & bit(U_EUROPEAN_NUMBER)) && (seen & bit(U_ARABIC_NUMBER)));
}

}  // namespace url::detail
