#include <gtest/gtest.h>

#include "address_policy.hpp"

namespace {

struct PolicyCase {
  const char* address;
  bool allowed;
};

constexpr std::string_view kHome = "brisvelde.nl";

class AddressPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(AddressPolicy, DecidesOnParsedSchemeAndHost) {
  const auto& c = GetParam();
  auto parsed = url::parse(c.address);
  ASSERT_TRUE(parsed) << c.address;
  EXPECT_EQ(brisvelde::is_allowed_url_for(*parsed, kHome), c.allowed) << c.address << " -> " << url::href(*parsed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressPolicy,
    ::testing::Values(
        PolicyCase{"https://brisvelde.nl/", true}, PolicyCase{"https://www.brisvelde.nl/a/b?q=1#f", true},
        PolicyCase{"HTTPS://BRISVELDE.NL/", true}, PolicyCase{"https://WWW.Brisvelde.NL/x", true},
        PolicyCase{"https://brisvelde.nl:443/", true}, PolicyCase{"https://brisvelde.nl:8443/", true},
        PolicyCase{"https://user:pw@brisvelde.nl/", true}, PolicyCase{"https://brisvelde.nl./", false},
        PolicyCase{"https://www.www.brisvelde.nl/", false}, PolicyCase{"https://shop.brisvelde.nl/", false},
        PolicyCase{"https://notbrisvelde.nl/", false}, PolicyCase{"https://evilbrisvelde.nl/", false},
        PolicyCase{"https://brisvelde.nl.evil.com/", false}, PolicyCase{"http://brisvelde.nl/", false},
        PolicyCase{"http://www.brisvelde.nl/", false}, PolicyCase{"about:blank", true},
        PolicyCase{"about:srcdoc", true}, PolicyCase{"data:text/html,hi", true},
        PolicyCase{"blob:https://elders.example/0b7e", true}, PolicyCase{"mailto:info@brisvelde.nl", false},
        PolicyCase{"tel:+31201234567", false}, PolicyCase{"file:///etc/passwd", false},
        PolicyCase{"brisvelde-asset://app/index.html", false}, PolicyCase{"wss://brisvelde.nl/", false},
        PolicyCase{"https://evil.com\\@brisvelde.nl/", false}, PolicyCase{"https://brisvelde.nl\\@evil.com/", false},
        PolicyCase{"https://evil.com@brisvelde.nl/", true}, PolicyCase{"https://brisvelde.nl@evil.com/", false},
        PolicyCase{"https://brisvelde%2Enl/", true}, PolicyCase{"https://xn--brisvelde.nl/", false},
        PolicyCase{"https://brisvelde\xEF\xBC\x8Enl/", true},  // fullwidth full stop maps to "."
        PolicyCase{"https://0x7f.1/", false}, PolicyCase{"https://127.0.0.1/", false}));

TEST(HandOff, OnlyWebMailAndPhoneAddressesLeaveTheApp) {
  for (const char* yes : {"https://elders.example/", "http://brisvelde.nl/", "mailto:a@b.nl", "tel:112"}) {
    EXPECT_TRUE(brisvelde::may_hand_off(*url::parse(yes))) << yes;
  }
  for (const char* no : {"file:///etc/passwd", "ftp://x/", "steam://run/1", "brisvelde-asset://app/", "javascript:1"}) {
    EXPECT_FALSE(brisvelde::may_hand_off(*url::parse(no))) << no;
  }
}

}  // namespace
