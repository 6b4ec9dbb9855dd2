/*
 * Tests the parser for semantic versions against two lists, one to accept and one to refuse.
 * Accepted versions must come back from to_string character for character, and refused ones must
 * carry a message that says so. Two smaller tables then check what the lists cannot show: how a
 * version is split into its parts, and which reason goes with which mistake.
 */
#include "semver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace brisvelde {
namespace {

// Every version written in the Semantic Versioning 2.0.0 text and in the test
// lists that accompany its regular expression, less the one whose numbers do not
// fit in 64 bits (that one is refused below).
constexpr std::string_view valid_versions[] = {
    "0.0.4", "1.2.3", "10.20.30", "1.1.2-prerelease+meta", "1.1.2+meta", "1.1.2+meta-valid",
    "1.0.0-alpha", "1.0.0-beta", "1.0.0-alpha.beta", "1.0.0-alpha.beta.1", "1.0.0-alpha.1",
    "1.0.0-alpha0.valid", "1.0.0-alpha.0valid", "1.0.0-alpha-a.b-c-somethinglong+build.1-aef.1-its-okay",
    "1.0.0-rc.1+build.1", "2.0.0-rc.1+build.123", "1.2.3-beta", "10.2.3-DEV-SNAPSHOT", "1.2.3-SNAPSHOT-123",
    "1.0.0", "2.0.0", "1.1.7", "2.0.0+build.1848", "2.0.1-alpha.1227", "1.0.0-alpha+beta",
    "1.2.3----RC-SNAPSHOT.12.9.1--.12+788", "1.2.3----R-S.12.9.1--.12+meta", "1.2.3----RC-SNAPSHOT.12.9.1--.12",
    "1.0.0+0.build.1-rc.10000aaa-kk-0.1", "1.0.0-0A.is.legal", "1.0.0-0.3.7", "1.0.0-x.7.z.92",
    "1.0.0-x-y-z.--", "1.0.0-alpha+001", "1.0.0+20130313144700", "1.0.0-beta+exp.sha.5114f85",
    "1.0.0+21AF26D3----117B344092BD", "1.0.0-beta.2", "1.0.0-beta.11", "0.0.0",
    "18446744073709551615.18446744073709551615.18446744073709551615",
};

// The last three numeric cases put 18446744073709551616, one more than 64 bits can hold, in each
// position in turn, so the overflow check has to cover all three numbers. The final entry gives
// its length, 6, to keep the NUL after `1.0.0` in the text; without it the string would be an
// ordinary valid version.
constexpr std::string_view invalid_versions[] = {
    "1", "1.2", "1.2.3-0123", "1.2.3-0123.0123", "1.1.2+.123", "+invalid", "-invalid", "-invalid+invalid",
    "-invalid.01", "alpha", "alpha.beta", "alpha.beta.1", "alpha.1", "alpha+beta", "alpha_beta", "alpha.",
    "alpha..", "beta", "1.0.0-alpha_beta", "-alpha.", "1.0.0-alpha..", "1.0.0-alpha..1", "1.0.0-alpha...1",
    "1.0.0-alpha....1", "1.0.0-alpha.....1", "1.0.0-alpha......1", "1.0.0-alpha.......1", "01.1.1", "1.01.1",
    "1.1.01", "1.2.3.DEV", "1.2-SNAPSHOT", "1.2.31.2.3----RC-SNAPSHOT.12.09.1--..12+788", "1.2-RC-SNAPSHOT",
    "-1.0.3-gamma+b7718", "+justmeta", "9.8.7+meta+meta", "9.8.7-whatever+meta+meta",
    "99999999999999999999999.999999999999999999.99999999999999999",
    "99999999999999999999999.999999999999999999.99999999999999999----RC-SNAPSHOT.12.09.1--------------------------------..12",
    // Beyond the published lists: the edges this parser draws itself.
    "", "1.0.0-", "1.0.0+", "1.0.0-+build", "1.0.0-alpha.", "1.0.0+build.", "v1.0.0", " 1.0.0", "1.0.0 ",
    "1.0.0\n", "1..0", "1.0.", ".1.0", "1.0.0-\xC3\xA9", "1.0.0+b\xC3\xBCild", "1.0.0-00", "1.-1.0", "1.+1.0",
    "18446744073709551616.0.0", "0.18446744073709551616.0", "0.0.18446744073709551616",
    std::string_view("1.0.0\0", 6),
};

TEST(SemVer, AcceptsEveryValidVersionAndWritesItBackUnchanged) {
  for (const auto text : valid_versions) {
    const auto version = parse_semver(text);
    ASSERT_TRUE(version.has_value()) << text << ": " << version.error().message;
    // Writing the version back reveals losses that acceptance alone would hide, such as a dropped
    // leading zero in the build part `001`.
    EXPECT_EQ(to_string(*version), text);
  }
}

TEST(SemVer, RefusesEveryInvalidVersionWithAReasonNamingIt) {
  for (const auto text : invalid_versions) {
    const auto version = parse_semver(text);
    // The message dereferences the result, which is fine because it is evaluated only when a
    // version was wrongly accepted.
    EXPECT_FALSE(version.has_value()) << "accepted \"" << text << "\" as " << to_string(*version);
    // EXPECT does not stop the test, so this check is needed before the error is read.
    if (!version) {
      EXPECT_NE(version.error().message.find("invalid version"), std::string::npos) << version.error().message;
    }
  }
}

TEST(SemVer, SplitsNumbersAndIdentifiers) {
  struct Case {
    std::string_view text;
    SemVer expected;
  };
  // Identifiers stay text even when they are numeric, and only dots separate them: `x-y-z.--`
  // gives `x-y-z` and `--`. In `1.0.0+21AF26D3----117B344092BD` the plus comes first, so the
  // hyphens belong to the build part and there is no pre-release.
  const Case cases[] = {
      {"1.0.0", {1, 0, 0, {}, {}}},
      {"10.20.30", {10, 20, 30, {}, {}}},
      {"1.0.0-alpha.1", {1, 0, 0, {"alpha", "1"}, {}}},
      {"1.0.0-x-y-z.--", {1, 0, 0, {"x-y-z", "--"}, {}}},
      {"1.0.0-alpha+001", {1, 0, 0, {"alpha"}, {"001"}}},
      {"1.0.0-beta+exp.sha.5114f85", {1, 0, 0, {"beta"}, {"exp", "sha", "5114f85"}}},
      {"1.0.0+21AF26D3----117B344092BD", {1, 0, 0, {}, {"21AF26D3----117B344092BD"}}},
      {"18446744073709551615.0.1", {18446744073709551615ULL, 0, 1, {}, {}}},
  };
  for (const auto& c : cases) {
    const auto version = parse_semver(c.text);
    ASSERT_TRUE(version.has_value()) << c.text;
    EXPECT_EQ(*version, c.expected) << c.text;
  }
}

TEST(SemVer, ReasonsSayWhatIsWrong) {
  struct Case {
    std::string_view text;
    std::string_view reason;
  };
  // Each reason is a fragment looked up as plain text, so the brackets in `[0-9A-Za-z-]` are
  // literal. The rest of the message may be reworded without breaking the test.
  const Case cases[] = {
      {"01.1.1", "leading zero"},
      {"1.2.3-0123", "leading zero"},
      {"18446744073709551616.0.0", "too large"},
      {"1.2", "major.minor.patch"},
      {"1.0.0-alpha_beta", "[0-9A-Za-z-]"},
      {"1.0.0-alpha..1", "empty identifier"},
  };
  for (const auto& c : cases) {
    const auto version = parse_semver(c.text);
    ASSERT_FALSE(version.has_value()) << c.text;
    EXPECT_NE(version.error().message.find(c.reason), std::string::npos) << c.text << ": " << version.error().message;
  }
}

}  // namespace
}  // namespace brisvelde
