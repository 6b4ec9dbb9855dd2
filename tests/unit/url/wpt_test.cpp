// Conformance with the web-platform-tests URL data: every entry of
// urltestdata.json and toascii.json is one test.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "case_name.hpp"
#include "url/host.hpp"
#include "url/url.hpp"
#include "wpt_data.hpp"

namespace {

// The names come from the getter list in load_url_cases. One added there needs an entry here too,
// or `at` throws std::out_of_range.
std::string getter(const url::Url& u, const std::string& name) {
  static const std::map<std::string, std::function<std::string(const url::Url&)>> getters = {
      {"href", url::href},         {"protocol", url::protocol}, {"username", url::username},
      {"password", url::password}, {"host", url::host},         {"hostname", url::hostname},
      {"port", url::port},         {"pathname", url::pathname}, {"search", url::search},
      {"hash", url::hash},         {"origin", url::origin},
  };
  return getters.at(name)(u);
}

template <typename Case>
std::string test_name(const testing::TestParamInfo<Case>& info) {
  // A placeholder has no input to be named after. It is the only case of its suite, so the fixed
  // name cannot clash.
  if (info.param.unavailable) return "data_unavailable";
  return case_name(info.param.index, info.param.input);
}

// GTEST_SKIP and FAIL return from the calling test, so this is a macro.
#define SKIP_OR_FAIL_IF_UNAVAILABLE(c)                                    \
  if ((c).unavailable) {                                                  \
    if ((c).unavailable->missing) GTEST_SKIP() << (c).unavailable->reason; \
    FAIL() << (c).unavailable->reason;                                    \
  }

class UrlTestData : public testing::TestWithParam<wpt::UrlCase> {};

TEST_P(UrlTestData, MatchesEveryComponent) {
  const auto& c = GetParam();
  SKIP_OR_FAIL_IF_UNAVAILABLE(c);
  SCOPED_TRACE("input " + testing::PrintToString(c.input) + ", base " +
               (c.base ? testing::PrintToString(*c.base) : "none"));

  std::optional<url::Url> base;
  if (c.base) base = url::parse(*c.base);
  std::optional<url::Url> result;
  // A base that does not parse leaves result empty without the input being tried, so an entry that
  // expects failure also passes on a bad base.
  if (!c.base || base) result = url::parse(c.input, base ? &*base : nullptr);

  if (c.failure) {
    // The streamed message is evaluated only when the expectation fails, which is when result
    // holds a URL to dereference.
    EXPECT_FALSE(result) << "accepted as " << url::href(*result);
    return;
  }
  ASSERT_TRUE(result) << "rejected";
  for (const auto& [name, expected] : c.expected) {
    EXPECT_EQ(getter(*result, name), expected) << name;
  }
  const auto serialized = url::href(*result);
  // Parsed without the base: an href has to be absolute and give the same text on a second pass.
  const auto reparsed = url::parse(serialized);
  ASSERT_TRUE(reparsed) << "its href " << serialized << " does not parse";
  EXPECT_EQ(url::href(*reparsed), serialized) << "href is not stable when parsed again";
}

INSTANTIATE_TEST_SUITE_P(Wpt, UrlTestData, testing::ValuesIn(wpt::load_url_cases()),
                         test_name<wpt::UrlCase>);

class ToAsciiData : public testing::TestWithParam<wpt::ToAsciiCase> {};

TEST_P(ToAsciiData, GivesTheAsciiHost) {
  const auto& c = GetParam();
  SKIP_OR_FAIL_IF_UNAVAILABLE(c);
  SCOPED_TRACE("host " + testing::PrintToString(c.input));

  const auto u = url::parse("https://" + c.input + "/x");
  // The host takes two routes, inside a whole https URL and through the host parser alone. Both
  // must agree on rejection and on the ASCII text.
  const auto host = url::parse_host(c.input);
  if (!c.output) {
    EXPECT_FALSE(u) << "accepted as " << url::href(*u);
    EXPECT_FALSE(host) << "accepted as " << host->text;
    return;
  }
  ASSERT_TRUE(u) << "rejected";
  // The URL is put together without a port, so host and hostname must be equal.
  EXPECT_EQ(url::host(*u), *c.output);
  EXPECT_EQ(url::hostname(*u), *c.output);
  // The path shows that no part of the input ended the host early and ran over into it.
  EXPECT_EQ(url::pathname(*u), "/x");
  EXPECT_EQ(url::href(*u), "https://" + *c.output + "/x");
  ASSERT_TRUE(host) << "rejected by the host parser";
  EXPECT_EQ(host->text, *c.output);
}

INSTANTIATE_TEST_SUITE_P(Wpt, ToAsciiData, testing::ValuesIn(wpt::load_toascii_cases()),
                         test_name<wpt::ToAsciiCase>);

}  // namespace
