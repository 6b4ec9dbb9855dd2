// The serializer and the getters, on parsed URLs and on records built by hand.
#include <gtest/gtest.h>

#include <string_view>

#include "case_name.hpp"
#include "url/url.hpp"

namespace {

// `origin` is the exact serialized text, so an opaque origin stands here as the string "null" and
// needs no flag of its own.
struct OriginCase {
  std::string_view input;
  std::string_view origin;
};
void PrintTo(const OriginCase& c, std::ostream* out) { print_case(c, out); }


class Origin : public testing::TestWithParam<OriginCase> {};

TEST_P(Origin, IsSerialized) {
  auto u = url::parse(GetParam().input);
  ASSERT_TRUE(u);
  EXPECT_EQ(url::origin(*u), GetParam().origin);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Origin,
    testing::Values(OriginCase{"https://h:443/", "https://h"},
                    OriginCase{"HTTP://H:8080/x", "http://h:8080"},
                    OriginCase{"wss://[::1]:81/", "wss://[::1]:81"},
                    OriginCase{"ftp://u:p@h/", "ftp://h"},
                    OriginCase{"file:///x", "null"},
                    OriginCase{"sc://h/", "null"},
                    OriginCase{"about:blank", "null"},
                    OriginCase{"data:text/plain,x", "null"},
                    OriginCase{"blob:https://h:8443/uuid", "https://h:8443"},
                    OriginCase{"blob:file:///x", "null"},
                    OriginCase{"blob:ws://h/", "null"},
                    OriginCase{"blob:blob:https://h/", "null"},
                    OriginCase{"blob:", "null"}),
    table_case_name<OriginCase>);

TEST(Serializer, WritesAHandBuiltRecord) {
  url::Url u;
  u.scheme = "https";
  u.username = "me";
  u.host = url::Host{url::HostKind::domain, "example.com"};
  u.port = 8443;
  u.path = {"a", "b"};
  // An empty string is still a present query, unlike nullopt, and the same goes for the fragment.
  // href therefore writes the bare "?" and "#", while search and hash return an empty string.
  u.query = "";
  u.fragment = "";
  EXPECT_EQ(url::href(u), "https://me@example.com:8443/a/b?#");
  EXPECT_EQ(url::host(u), "example.com:8443");
  EXPECT_EQ(url::hostname(u), "example.com");
  EXPECT_EQ(url::port(u), "8443");
  EXPECT_EQ(url::search(u), "");
  EXPECT_EQ(url::hash(u), "");

  u.password = "pw";
  u.query = "q";
  u.fragment = "f";
  EXPECT_EQ(url::href(u), "https://me:pw@example.com:8443/a/b?q#f");
  EXPECT_EQ(url::search(u), "?q");
  EXPECT_EQ(url::hash(u), "#f");
}

TEST(Serializer, KeepsAPathThatLooksLikeAnAuthority) {
  // Without a host, a path starting with an empty segment needs "/." in
  // front, or "//not-a-host" would read back as a host.
  auto u = url::parse("web+demo:/.//not-a-host/");
  ASSERT_TRUE(u);
  EXPECT_FALSE(u->host);
  EXPECT_EQ(url::pathname(*u), "//not-a-host/");
  EXPECT_EQ(url::href(*u), "web+demo:/.//not-a-host/");

  auto again = url::parse(url::href(*u));
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->host);
  // Paths compare as segments: an empty one, "not-a-host" and another empty one, which pathname
  // joins as "//not-a-host/".
  EXPECT_EQ(again->path, u->path);
}

TEST(Serializer, TellsHostKinds) {
  struct Case {
    std::string_view input;
    std::optional<url::HostKind> kind;
  };
  const Case cases[] = {
      {"https://example.com/", url::HostKind::domain},
      {"https://127.0.0.1/", url::HostKind::ipv4},
      {"https://[::1]/", url::HostKind::ipv6},
      {"sc://host/", url::HostKind::opaque},
      {"sc:///x", url::HostKind::empty},
      {"file:///x", url::HostKind::empty},
      {"file://localhost/x", url::HostKind::empty},
      {"sc:x", std::nullopt},
      {"sc:/x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    auto u = url::parse(c.input);
    ASSERT_TRUE(u);
    // Stops the test before the dereference below when a host was expected but is absent.
    ASSERT_EQ(u->host.has_value(), c.kind.has_value());
    if (c.kind) {
      EXPECT_EQ(u->host->kind, *c.kind);
    }
  }
}

}  // namespace
