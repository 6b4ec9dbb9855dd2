// The host parser on its own: which kind of host each text is, and its
// serialized form.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "case_name.hpp"
#include "url/host.hpp"

namespace {

using url::HostKind;

struct HostCase {
  std::string_view input;
  bool special;
  HostKind kind;
  std::string_view text;  // ignored when `rejected`
  bool rejected = false;
};
void PrintTo(const HostCase& c, std::ostream* out) { print_case(c, out); }


constexpr HostCase rejected(std::string_view input, bool special = true) {
  return {input, special, HostKind::empty, {}, true};
}

class HostParser : public testing::TestWithParam<HostCase> {};

TEST_P(HostParser, KindAndText) {
  const auto& c = GetParam();
  SCOPED_TRACE("host " + testing::PrintToString(std::string(c.input)) +
               (c.special ? " (special)" : " (not special)"));
  auto host = url::parse_host(c.input, c.special);
  if (c.rejected) {
    EXPECT_FALSE(host) << "accepted as " << host->text;
    return;
  }
  ASSERT_TRUE(host) << "rejected";
  EXPECT_EQ(host->kind, c.kind);
  EXPECT_EQ(host->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Ipv4, HostParser,
    testing::Values(HostCase{"127.0.0.1", true, HostKind::ipv4, "127.0.0.1"},
                    HostCase{"0x7f.1", true, HostKind::ipv4, "127.0.0.1"},
                    HostCase{"0300.0250.00.01", true, HostKind::ipv4, "192.168.0.1"},
                    HostCase{"192.168.257", true, HostKind::ipv4, "192.168.1.1"},
                    rejected("192.168.0.257"),
                    HostCase{"4294967295", true, HostKind::ipv4, "255.255.255.255"},
                    HostCase{"0x", true, HostKind::ipv4, "0.0.0.0"},
                    HostCase{"127.1.", true, HostKind::ipv4, "127.0.0.1"},
                    HostCase{"%31%32%37.1", true, HostKind::ipv4, "127.0.0.1"},
                    HostCase{"0x00000000000000000000000000007f.1", true, HostKind::ipv4, "127.0.0.1"},
                    rejected("4294967296"),
                    rejected("999999999999999999999999999999"),
                    rejected("256.256.256.256"),
                    rejected("1.2.3.4.5"),
                    rejected("09"),
                    rejected("1.2.3.09"),
                    rejected("foo.0x"),
                    rejected("foo.09"),
                    HostCase{"1.2.3.4..", true, HostKind::domain, "1.2.3.4.."},
                    HostCase{"1.2.3.4.5.a", true, HostKind::domain, "1.2.3.4.5.a"},
                    HostCase{"0xg.1a", true, HostKind::domain, "0xg.1a"},
                    HostCase{"1.2.3.4.5", false, HostKind::opaque, "1.2.3.4.5"}),
    table_case_name<HostCase>);

INSTANTIATE_TEST_SUITE_P(
    Ipv6, HostParser,
    testing::Values(HostCase{"[::1]", true, HostKind::ipv6, "[::1]"},
                    HostCase{"[::]", true, HostKind::ipv6, "[::]"},
                    HostCase{"[0:0:0:0:0:0:0:1]", true, HostKind::ipv6, "[::1]"},
                    HostCase{"[1:0:0:2::3:0]", true, HostKind::ipv6, "[1::2:0:0:3:0]"},
                    HostCase{"[1:0::]", true, HostKind::ipv6, "[1::]"},
                    HostCase{"[1:0:1:0:1:0:1:0]", true, HostKind::ipv6, "[1:0:1:0:1:0:1:0]"},
                    HostCase{"[ABCD:EF01:2345:6789:ABCD:EF01:2345:6789]", true, HostKind::ipv6,
                             "[abcd:ef01:2345:6789:abcd:ef01:2345:6789]"},
                    HostCase{"[::ffff:192.168.0.1]", true, HostKind::ipv6, "[::ffff:c0a8:1]"},
                    HostCase{"[1:2:3:4:5:6:1.2.3.4]", true, HostKind::ipv6, "[1:2:3:4:5:6:102:304]"},
                    HostCase{"[::1]", false, HostKind::ipv6, "[::1]"},
                    rejected("[1:2:3:4:5:6:7:8:9]"),
                    rejected("[1:2:3:4:5:6:7]"),
                    rejected("[::1::]"),
                    rejected("[1:]"),
                    rejected("[:1]"),
                    rejected("[12345::]"),
                    rejected("[::1.2.3.]"),
                    rejected("[::1.2.3.4.5]"),
                    rejected("[::01.2.3.4]"),
                    rejected("[::256.0.0.1]"),
                    rejected("[1:2:3:4:5:6:7:1.2.3.4]"),
                    rejected("[::1"),
                    rejected("["),
                    rejected("[]"),
                    rejected("[::1", false)),
    table_case_name<HostCase>);

INSTANTIATE_TEST_SUITE_P(
    DomainAndOpaque, HostParser,
    testing::Values(HostCase{"EXAMPLE.com", true, HostKind::domain, "example.com"},
                    HostCase{"ex%41mple.com", true, HostKind::domain, "example.com"},
                    HostCase{"b\xC3\xBC" "cher", true, HostKind::domain, "xn--bcher-kva"},
                    HostCase{"a..b.", true, HostKind::domain, "a..b."},
                    // Full stops other than "." separate labels too.
                    HostCase{"A\xE3\x80\x82" "b\xEF\xBC\x8E" "c\xEF\xBD\xA1" "d", true, HostKind::domain, "a.b.c.d"},
                    HostCase{"b\xC3\xBC" "cher\xE3\x80\x82" "example", true, HostKind::domain,
                             "xn--bcher-kva.example"},
                    rejected("a\xE3\x80\x82\xCC\x81" "b"),
                    rejected("a.\xCC\x81" "b"),
                    HostCase{"EX%41mple", false, HostKind::opaque, "EX%41mple"},
                    HostCase{"b\xC3\xBC" "cher", false, HostKind::opaque, "b%C3%BCcher"},
                    HostCase{"", false, HostKind::empty, ""},
                    rejected(""),
                    rejected("a b"),
                    rejected("a%20b"),
                    rejected("a<b"),
                    rejected("a%b"),
                    rejected("a^b", false),
                    rejected("a@b", false),
                    rejected("\xEF\xBF\xBD")),
    table_case_name<HostCase>);

}  // namespace

namespace {

// The Bidi rule holds for each label that has a right-to-left character;
// other labels of the same domain are not held to it.
struct BidiCase {
  std::string_view input;
  bool accepted;
};

void PrintTo(const BidiCase& c, std::ostream* out) { print_case(c, out); }

class BidiRule : public testing::TestWithParam<BidiCase> {};

TEST_P(BidiRule, DecidesPerLabel) {
  const auto& c = GetParam();
  auto host = url::parse_host(c.input);
  EXPECT_EQ(host.has_value(), c.accepted) << (host ? host->text : "rejected");
}

INSTANTIATE_TEST_SUITE_P(
    Table, BidiRule,
    testing::Values(BidiCase{"\xD9\x8A" "1", true},           // AL then EN
                    BidiCase{"1a.\xD9\x8A", true},            // LTR label left alone
                    BidiCase{"\xD7\x90.1a", true},
                    BidiCase{"a\xD9\x8A", false},             // starts LTR, holds AL
                    BidiCase{"\xD9\x8A" "a", false},          // L inside an RTL label
                    BidiCase{"\xD9\xA1", false},              // starts with AN
                    BidiCase{"\xD9\x8A\xD9\xA1" "1", false},  // AN and EN together
                    BidiCase{"xn--a-yoc", false}),
    table_case_name<BidiCase>);

}  // namespace
