// The embedded assets as the shell serves them on its scheme, seen through a
// real web view: pages cannot reach the scheme, so the probe program loads
// each address in a window of its own that has no navigation guard.
#include <algorithm>
#include <cctype>

#include "probe_run.hpp"

namespace e2e {
namespace {

class AssetScheme : public ProbeTest {};

std::string lowercase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

TEST_F(AssetScheme, AnswersEveryAddressWithTheAssetItsPathResolvesTo) {
  // What the test build compiled in: its offline page with the test site
  // filled in, and the manifest as it is.
  const std::string page = read_file(BRISVELDE_TEST_OFFLINE_PAGE);
  const std::string manifest = read_file(std::filesystem::path(BRISVELDE_SOURCE_DIR) / "www/manifest.json");
  ASSERT_NE(page.find("<h1>Geen verbinding</h1>"), std::string::npos);
  ASSERT_EQ(manifest.size(), 1003u);

  struct Case {
    std::string address;
    const std::string& body;
    std::string content_type;
  };
  const Case cases[] = {
      {"brisvelde-asset://app", page, "text/html"},
      {"brisvelde-asset://app/", page, "text/html"},
      {"brisvelde-asset://app/index.html", page, "text/html"},
      {"brisvelde-asset://app/manifest.json", manifest, "application/json"},
      {"brisvelde-asset://app/index", page, "text/html"},
      {"brisvelde-asset://app/icons/icon-48.webp", page, "text/html"},
      {"brisvelde-asset://app/manifest.json/", manifest, "application/json"},
      {"brisvelde-asset://app/%6Danifest%2Ejson", manifest, "application/json"},
      {"brisvelde-asset://app/index.html?x=1#boven", page, "text/html"},
  };
  // A page of the test site that sends a policy shows that the probe sees
  // response headers at all.
  server().route("/met-beleid", [](const Request&) {
    return Response{200, "text/html; charset=utf-8", "<p>beleid</p>", {{"Content-Security-Policy", "default-src 'self'"}}};
  });
  std::vector<std::string> addresses;
  for (const Case& c : cases) addresses.push_back(c.address);
  addresses.push_back(server().origin() + "/met-beleid");
  const auto loads = probe(addresses);
  ASSERT_EQ(loads.size(), std::size(cases) + 1);
  const auto& control = loads.back().headers;
  EXPECT_NE(std::ranges::find(control, "Content-Security-Policy: default-src 'self'"), control.end());

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const ProbedLoad& load = loads[i];
    SCOPED_TRACE(c.address);
    EXPECT_FALSE(load.failure) << *load.failure;
    EXPECT_EQ(load.status, 200);
    EXPECT_EQ(load.content_type, c.content_type);
    EXPECT_TRUE(load.body == c.body) << load.body.size() << " bytes, not the " << c.body.size() << " expected";
    for (const std::string& header : load.headers) {
      EXPECT_FALSE(lowercase(header).starts_with("content-security-policy")) << header;
    }
  }
}

}  // namespace
}  // namespace e2e
