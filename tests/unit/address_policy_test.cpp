#include <gtest/gtest.h>

#include <ostream>

#include "address_policy.hpp"

namespace {

struct PolicyCase {
  const char* address;
  bool allowed;
};

// A failing case names its address instead of dumping the record's bytes;
// bytes outside printable ASCII are escaped so the name stays on one line.
void PrintTo(const PolicyCase& c, std::ostream* os) {
  *os << '"';
  for (const char byte : std::string_view(c.address)) {
    const auto ch = static_cast<unsigned char>(byte);
    if (ch >= 0x20 && ch < 0x7f) {
      *os << byte;
    } else {
      constexpr char digits[] = "0123456789ABCDEF";
      *os << "\\x" << digits[ch >> 4] << digits[ch & 0xf];
    }
  }
  *os << "\" " << (c.allowed ? "allowed" : "refused");
}

constexpr std::string_view kHome = "brisvelde.nl";

class AddressPolicy : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(AddressPolicy, DecidesOnParsedSchemeAndHost) {
  const auto& c = GetParam();
  auto parsed = url::parse(c.address);
  ASSERT_TRUE(parsed) << c.address;
  EXPECT_EQ(brisvelde::is_allowed_url_for(*parsed, kHome), c.allowed) << c.address << " -> " << url::href(*parsed);
}

INSTANTIATE_TEST_SUITE_P(
    HomeSite, AddressPolicy,
    ::testing::Values(PolicyCase{"https://brisvelde.nl/", true},                  //
                      PolicyCase{"https://brisvelde.nl", true},                   //
                      PolicyCase{"https://www.brisvelde.nl/a/b?q=1#f", true},     //
                      PolicyCase{"HTTPS://BRISVELDE.NL/", true},                  //
                      PolicyCase{"https://WWW.Brisvelde.NL/x", true},             //
                      PolicyCase{"https://brisvelde.nl:443/", true},              //
                      PolicyCase{"https://brisvelde.nl:8443/", true},             //
                      PolicyCase{"https://www.brisvelde.nl:1/", true},            //
                      PolicyCase{"https://user:pw@brisvelde.nl/", true},          //
                      PolicyCase{"https://user@www.brisvelde.nl/", true},         //
                      PolicyCase{"https:brisvelde.nl/zonder-schuine-strepen", true},  //
                      PolicyCase{"https://brisvelde.nl./", false},                //
                      PolicyCase{"https://www.brisvelde.nl./", false},            //
                      PolicyCase{"https://www.www.brisvelde.nl/", false},         //
                      PolicyCase{"https://shop.brisvelde.nl/", false},            //
                      PolicyCase{"https://notbrisvelde.nl/", false},              //
                      PolicyCase{"https://evilbrisvelde.nl/", false},             //
                      PolicyCase{"https://wwwxbrisvelde.nl/", false},             // as long as "www." + home
                      PolicyCase{"https://brisvelde.nl.evil.com/", false},        //
                      PolicyCase{"https://brisvelde.n/", false},                  //
                      PolicyCase{"http://brisvelde.nl/", false},                  //
                      PolicyCase{"http://www.brisvelde.nl/", false},              //
                      PolicyCase{"wss://brisvelde.nl/", false},                   //
                      PolicyCase{"ftp://brisvelde.nl/", false}));

INSTANTIATE_TEST_SUITE_P(
    OtherSchemes, AddressPolicy,
    ::testing::Values(PolicyCase{"about:blank", true},                            //
                      PolicyCase{"about:srcdoc", true},                           //
                      PolicyCase{"ABOUT:blank", true},                            //
                      PolicyCase{"data:text/html,hoi", true},                     //
                      PolicyCase{"blob:https://elders.example/0b7e", true},       //
                      PolicyCase{"blob:https://brisvelde.nl/0b7e", true},         //
                      PolicyCase{"mailto:info@brisvelde.nl", false},              //
                      PolicyCase{"tel:+31201234567", false},                      //
                      PolicyCase{"file:///etc/passwd", false},                    //
                      PolicyCase{"file://brisvelde.nl/", false},                  //
                      PolicyCase{"javascript:alert(1)", false},                   //
                      PolicyCase{"steam://run/1", false},                         //
                      PolicyCase{"brisvelde-asset://app/index.html", false},      //
                      PolicyCase{"brisvelde-ipc://localhost/", false}));

// Forms a parser has to get right before the policy can be trusted.
INSTANTIATE_TEST_SUITE_P(
    ParserForms, AddressPolicy,
    ::testing::Values(PolicyCase{"https://evil.com\\@brisvelde.nl/", false},      // backslash ends the host
                      PolicyCase{"https://brisvelde.nl\\@evil.com/", true},       // ... so this is a path
                      PolicyCase{"https:\\\\brisvelde.nl\\x", true},              //
                      PolicyCase{"https://evil.com@brisvelde.nl/", true},         // userinfo, then the host
                      PolicyCase{"https://brisvelde.nl@evil.com/", false},        //
                      PolicyCase{"https://a@b@brisvelde.nl/", true},              // the last "@" counts
                      PolicyCase{"https://brisvelde.nl%2Eevil.com/", false},      //
                      PolicyCase{"https://brisvelde%2Enl/", true},                //
                      PolicyCase{"https://%62risvelde.nl/", true},                //
                      PolicyCase{"https://brisvelde.nl%2F@evil.com/", false},     //
                      PolicyCase{"https://brisvelde\xEF\xBC\x8Enl/", true},       // fullwidth full stop
                      PolicyCase{"https://\xEF\xBD\x82risvelde.nl/", true},       // fullwidth "b"
                      PolicyCase{"https://bri\xC3\x9Fvelde.nl/", false},          // "ß" stays distinct
                      PolicyCase{"https://xn--brisvelde.nl/", false},             //
                      PolicyCase{"https://brisv\xC3\xA9lde.nl/", false},          //
                      PolicyCase{" https://brisvelde.nl/\n", true},               // outer spaces dropped
                      PolicyCase{"https://0x7f.1/", false},                       //
                      PolicyCase{"https://2130706433/", false},                   //
                      PolicyCase{"https://127.0.0.1/", false},                    //
                      PolicyCase{"https://[::1]/", false}));

TEST(AddressPolicy, HomeSiteOfThisBuildIsAllowed) {
  // The test build's home is the test server on localhost.
  EXPECT_TRUE(brisvelde::is_allowed_url(*url::parse("https://localhost:1/pagina")));
  EXPECT_TRUE(brisvelde::is_allowed_url(*url::parse("https://www.localhost/")));
  EXPECT_FALSE(brisvelde::is_allowed_url(*url::parse("https://127.0.0.1/")));
  EXPECT_FALSE(brisvelde::is_allowed_url(*url::parse("http://localhost/")));
}

TEST(HandOff, OnlyWebMailAndPhoneAddressesLeaveTheApp) {
  for (const char* yes : {"https://elders.example/", "http://brisvelde.nl/", "mailto:a@b.nl", "tel:112"}) {
    EXPECT_TRUE(brisvelde::may_hand_off(*url::parse(yes))) << yes;
  }
  for (const char* no : {"file:///etc/passwd", "ftp://x/", "steam://run/1", "brisvelde-asset://app/", "javascript:1",
                         "about:blank", "data:,x", "blob:https://x/1", "smb://server/share", "ws://x/"}) {
    EXPECT_FALSE(brisvelde::may_hand_off(*url::parse(no))) << no;
  }
}

}  // namespace
