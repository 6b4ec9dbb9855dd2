// Parser cases beyond the shared conformance data: file URLs, the hosts the
// address policy depends on, byte-level input, and very long input.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "case_name.hpp"
#include "url/url.hpp"

namespace {

using namespace std::string_view_literals;

struct HrefCase {
  std::string_view input;
  std::string_view base;  // empty: no base
  std::string_view href;  // empty: the input must be rejected
};
void PrintTo(const HrefCase& c, std::ostream* out) { print_case(c, out); }


void expect_href(const HrefCase& c) {
  SCOPED_TRACE("input " + testing::PrintToString(std::string(c.input)));
  std::optional<url::Url> base;
  if (!c.base.empty()) {
    base = url::parse(c.base);
    ASSERT_TRUE(base) << "base does not parse";
  }
  auto u = url::parse(c.input, base ? &*base : nullptr);
  if (c.href.empty()) {
    EXPECT_FALSE(u) << "accepted as " << url::href(*u);
    return;
  }
  ASSERT_TRUE(u) << "rejected";
  EXPECT_EQ(url::href(*u), c.href);
}

class FileUrls : public testing::TestWithParam<HrefCase> {};
TEST_P(FileUrls, Parse) { expect_href(GetParam()); }

constexpr std::string_view mock = "file:///tmp/mock/path";

INSTANTIATE_TEST_SUITE_P(
    Table, FileUrls,
    testing::Values(
        HrefCase{"file:c:\\foo\\bar.html", mock, "file:///c:/foo/bar.html"},
        HrefCase{"  File:c|////foo\\bar.html", mock, "file:///c:////foo/bar.html"},
        HrefCase{"C|/foo/bar", mock, "file:///C:/foo/bar"},
        HrefCase{"/C|\\foo\\bar", mock, "file:///C:/foo/bar"},
        HrefCase{"//C|/foo/bar", mock, "file:///C:/foo/bar"},
        HrefCase{"//server/file", mock, "file://server/file"},
        HrefCase{"\\\\server\\file", mock, "file://server/file"},
        HrefCase{"/\\server/file", mock, "file://server/file"},
        HrefCase{"file:///foo/bar.txt", mock, "file:///foo/bar.txt"},
        HrefCase{"//", mock, "file:///"},
        HrefCase{"///test", mock, "file:///test"},
        HrefCase{"file://test", mock, "file://test/"},
        HrefCase{"file://localhost", mock, "file:///"},
        HrefCase{"file://LOCALHOST/test", mock, "file:///test"},
        HrefCase{"test", mock, "file:///tmp/mock/test"},
        HrefCase{"file:test", mock, "file:///tmp/mock/test"},
        HrefCase{"file:..", "http://www.example.com/test", "file:///"},
        HrefCase{"file:a", "http://www.example.com/test", "file:///a"},
        HrefCase{"file://example.net/C:/", "", "file://example.net/C:/"},
        HrefCase{"file://1.2.3.4/C:/", "", "file://1.2.3.4/C:/"},
        HrefCase{"file://[1::8]/C:/", "", "file://[1::8]/C:/"},
        HrefCase{"file:/C|/", "", "file:///C:/"},
        HrefCase{"file://C|/", "", "file:///C:/"},
        HrefCase{"file:///C:/../..", "", "file:///C:/"},
        HrefCase{"file://localhost//a//../..//", "", "file://///"},
        HrefCase{"/..//localhost//pig", "file://lion/", "file://lion//localhost//pig"},
        HrefCase{"file:\\c:\\foo\\bar", "file:///c:/baz/qux", "file:///c:/foo/bar"},
        HrefCase{"..", "file:///C:/", "file:///C:/"},
        HrefCase{"/", "file:///C:/a/b", "file:///C:/"},
        HrefCase{"C|", "file://host/dir/file", "file://host/C:"},
        HrefCase{"C|#", "file://host/dir/file", "file://host/C:#"},
        HrefCase{"/C:/", "file://host/path", "file://host/C:/"},
        HrefCase{"file:?q=v", "file:///test?test#test", "file:///test?q=v"},
        HrefCase{"file:#frag", "file:///test?test#test", "file:///test?test#frag"},
        HrefCase{"file:", "file:///test?test#test", "file:///test?test"},
        HrefCase{"file://a b/", "", ""},
        HrefCase{"file://%41.example/", "", "file://a.example/"}),
    table_case_name<HrefCase>);

// The address policy compares the host text with the home host byte for
// byte, so every spelling of a host must come out in one form.
struct HostCase {
  std::string_view input;
  std::string_view host;  // empty: the input must be rejected
};
void PrintTo(const HostCase& c, std::ostream* out) { print_case(c, out); }


class PolicyHosts : public testing::TestWithParam<HostCase> {};

TEST_P(PolicyHosts, AreCanonical) {
  const auto& c = GetParam();
  SCOPED_TRACE("input " + testing::PrintToString(std::string(c.input)));
  auto u = url::parse(c.input);
  if (c.host.empty()) {
    EXPECT_FALSE(u) << "accepted as " << url::href(*u);
    return;
  }
  ASSERT_TRUE(u) << "rejected";
  ASSERT_TRUE(u->host);
  EXPECT_EQ(u->host->text, c.host);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PolicyHosts,
    testing::Values(HostCase{"https://Brisvelde.NL/", "brisvelde.nl"},
                    HostCase{"https://brisvelde.nl./", "brisvelde.nl."},
                    HostCase{"https://brisvelde%2Enl/", "brisvelde.nl"},
                    HostCase{"https://\xEF\xBD\x82risvelde\xEF\xBC\x8Enl/", "brisvelde.nl"},
                    HostCase{"https://bris\xC2\xADvelde.nl/", "brisvelde.nl"},
                    HostCase{"https://bris\tvel\nde.nl/", "brisvelde.nl"},
                    HostCase{"https:brisvelde.nl", "brisvelde.nl"},
                    HostCase{"https:\\\\brisvelde.nl\\x", "brisvelde.nl"},
                    HostCase{"https://brisvelde.nl@evil.example/", "evil.example"},
                    HostCase{"https://brisvelde.nl:443@evil.example/", "evil.example"},
                    HostCase{"https://evil.example\\@brisvelde.nl/", "evil.example"},
                    HostCase{"https://evil.example#@brisvelde.nl", "evil.example"},
                    HostCase{"https://evil.example?@brisvelde.nl", "evil.example"},
                    HostCase{"https://b\xC3\xBC" "cher.example/", "xn--bcher-kva.example"},
                    HostCase{"https://XN--BCHER-KVA.example/", "xn--bcher-kva.example"},
                    HostCase{"https://0x7f.1/", "127.0.0.1"},
                    HostCase{"https://[0:0::1]/", "[::1]"},
                    HostCase{"https://brisvelde.nl%00.evil.example/", ""},
                    HostCase{"https://brisvelde.nl%2F.evil.example/", ""},
                    HostCase{"https://brisvelde.nl%20/", ""},
                    HostCase{"https://brisvelde.nl%/", ""},
                    HostCase{"https:///", ""},
                    HostCase{"https://@/", ""}),
    table_case_name<HostCase>);

class ByteLevelInput : public testing::TestWithParam<HrefCase> {};
TEST_P(ByteLevelInput, Parse) { expect_href(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Table, ByteLevelInput,
    testing::Values(
        // Ill-formed UTF-8 reads as U+FFFD, one per maximal invalid sequence.
        HrefCase{"http://h/\xFF", "", "http://h/%EF%BF%BD"},
        HrefCase{"http://h/\xE2\x82", "", "http://h/%EF%BF%BD"},
        HrefCase{"http://h/\xE2\t\x82\xAC", "", "http://h/%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
        HrefCase{"http://h/\xED\xA0\x80", "", "http://h/%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
        HrefCase{"http://h/\xE2\x82\xAC", "", "http://h/%E2%82%AC"},
        HrefCase{"http://h/?\xF0\x9F\x92\xA9#\xC3", "", "http://h/?%F0%9F%92%A9#%EF%BF%BD"},
        HrefCase{"http://\xFF/", "", ""},
        HrefCase{"sc://\xFF/", "", "sc://%EF%BF%BD/"},
        // NUL is data inside the input and trimmed only at its ends.
        HrefCase{"http://h/a\0b"sv, "", "http://h/a%00b"},
        HrefCase{"\0\x1F http://h/ \0"sv, "", "http://h/"},
        HrefCase{"sc:\0"sv, "", "sc:"},
        HrefCase{"sc:a\0b"sv, "", "sc:a%00b"},
        HrefCase{"http://h\0/"sv, "", ""},
        // A space that would end an opaque path once the rest is dropped.
        HrefCase{"sc:a  ?q", "", "sc:a %20?q"},
        HrefCase{"sc:a #f", "", "sc:a%20#f"},
        HrefCase{"sc:a b", "", "sc:a b"},
        // Ports.
        HrefCase{"http://h:65535/", "", "http://h:65535/"},
        HrefCase{"http://h:65536/", "", ""},
        HrefCase{"http://h:99999999999999999999/", "", ""},
        HrefCase{"http://h:0000000000000000000080/", "", "http://h/"},
        HrefCase{"sc://h:0/", "", "sc://h:0/"},
        // Userinfo.
        HrefCase{"http://a@b@c/", "", "http://a%40b@c/"},
        HrefCase{"http://a:b:c@h/", "", "http://a:b%3Ac@h/"},
        HrefCase{"http://:@h/", "", "http://h/"}),
    table_case_name<HrefCase>);

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(LongInput, DotSegmentsCollapse) {
  auto up = url::parse("http://h/" + repeat("a/", 100000) + repeat("../", 100000) + "x");
  ASSERT_TRUE(up);
  EXPECT_EQ(url::href(*up), "http://h/x");

  auto past_root = url::parse("http://h/" + repeat("../", 100000));
  ASSERT_TRUE(past_root);
  EXPECT_EQ(url::href(*past_root), "http://h/");

  auto dots = url::parse("http://h/" + repeat("./", 100000) + "x");
  ASSERT_TRUE(dots);
  EXPECT_EQ(url::href(*dots), "http://h/x");
}

TEST(LongInput, HostsOfManyLabels) {
  auto empty_labels = url::parse("http://" + repeat(".", 100000) + "/");
  ASSERT_TRUE(empty_labels);
  EXPECT_EQ(empty_labels->host->text.size(), 100000u);

  EXPECT_FALSE(url::parse("http://" + repeat("1.", 100000) + "1/"));
  auto unicode = url::parse("http://" + repeat("\xC3\xA9.", 20000) + "x/");
  ASSERT_TRUE(unicode);
  EXPECT_EQ(unicode->host->text, repeat("xn--9ca.", 20000) + "x");
}

TEST(LongInput, ManyAtSigns) {
  auto u = url::parse("http://" + repeat("@", 100000) + "h/");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->host->text, "h");
  EXPECT_EQ(u->username, repeat("%40", 99999));
}

}  // namespace
