/*
 * Reduces the desktop's colour preference to dark or not; the toolkit's own setting decides only
 * when the desktop states none.
 */
#include "core/colour_scheme.hpp"

namespace shell {

ColourScheme colour_scheme_from_portal(std::optional<std::uint32_t> value) noexcept {
  if (value == 1u) return ColourScheme::dark;
  if (value == 2u) return ColourScheme::light;
  // An absent value lands here too.
  return ColourScheme::no_preference;
}

bool prefers_dark(ColourScheme desktop, bool toolkit_prefers_dark) noexcept {
  switch (desktop) {
    case ColourScheme::dark:
      return true;
    case ColourScheme::light:
      return false;
    case ColourScheme::no_preference:
      break;
  }
  return toolkit_prefers_dark;
}

}  // namespace shell
