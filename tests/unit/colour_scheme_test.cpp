#include "core/colour_scheme.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using shell::ColourScheme;

TEST(ColourScheme, ThePortalsNumbersAndAnythingElse) {
  struct Case {
    std::optional<std::uint32_t> value;
    ColourScheme scheme;
  };
  const Case cases[] = {
      {std::nullopt, ColourScheme::no_preference},  // no portal, or no number in its answer
      {0, ColourScheme::no_preference},
      {1, ColourScheme::dark},
      {2, ColourScheme::light},
      {3, ColourScheme::no_preference},
      {0xFFFFFFFFu, ColourScheme::no_preference},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? std::to_string(*c.value) : "none");
    EXPECT_EQ(shell::colour_scheme_from_portal(c.value), c.scheme);
  }
}

TEST(ColourScheme, TheDesktopsChoiceWinsAndNoPreferenceKeepsTheToolkits) {
  struct Case {
    ColourScheme desktop;
    bool toolkit;
    bool dark;
  };
  const Case cases[] = {
      {ColourScheme::dark, false, true},           {ColourScheme::dark, true, true},
      {ColourScheme::light, true, false},          {ColourScheme::light, false, false},
      {ColourScheme::no_preference, true, true},   {ColourScheme::no_preference, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.desktop)) + (c.toolkit ? " toolkit dark" : " toolkit light"));
    EXPECT_EQ(shell::prefers_dark(c.desktop, c.toolkit), c.dark);
  }
}

}  // namespace
