#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asset_test_config.hpp"
#include "core/asset_resolution.hpp"
#include "shell/embedded_assets.hpp"
#include "test_web_assets.hpp"

namespace shell {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_file(std::string_view path) {
  std::ifstream in(std::string(path), std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string as_text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

const EmbeddedAssets web_assets{brisvelde::generated::test_web_assets};

TEST(EmbeddedAssets, HoldsEveryWebAssetAndDecompressesItByteForByte) {
  ASSERT_EQ(web_assets.entries().size(), std::size(asset_test::SOURCES));
  for (const auto& source : asset_test::SOURCES) {
    const Bytes expected = read_file(source.path);
    const auto bytes = web_assets.get(source.key);
    ASSERT_TRUE(bytes.has_value()) << source.key;
    EXPECT_EQ(*bytes, expected) << source.key;
    ASSERT_FALSE(bytes->empty()) << source.key;
    EXPECT_EQ(bytes->back(), '\n') << source.key;
  }
  const auto keys = [] {
    std::vector<std::string_view> k;
    for (const auto& asset : web_assets.entries()) k.push_back(asset.key);
    std::sort(k.begin(), k.end());
    return k;
  }();
  EXPECT_EQ(keys, (std::vector<std::string_view>{"/elsewhere.html", "/error.html", "/index.html", "/manifest.json", "/memory.html"}));
}

TEST(EmbeddedAssets, StoresTheAssetsCompressed) {
  for (const auto& asset : web_assets.entries()) {
    EXPECT_LT(asset.compressed.size(), asset.size) << asset.key;
  }
}

TEST(EmbeddedAssets, LooksUpByExactKeyOnly) {
  for (const std::string_view key : {"index.html", "/index.htm", "/INDEX.HTML", "/index.html/", "", "/"}) {
    EXPECT_FALSE(web_assets.get(key).has_value()) << key;
    EXPECT_FALSE(web_assets.contains(key)) << key;
  }
}

TEST(EmbeddedAssets, EveryLookupGivesANewBuffer) {
  auto first = web_assets.get("/manifest.json");
  ASSERT_TRUE(first.has_value());
  const Bytes original = *first;
  std::fill(first->begin(), first->end(), std::uint8_t{0});
  const auto second = web_assets.get("/manifest.json");
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(*second, original);
}

TEST(EmbeddedAssets, RefusesStoredBytesThatDoNotMatchTheRecordedSize) {
  const EmbeddedAsset& good = web_assets.entries().front();
  const EmbeddedAsset broken[] = {
      {"/shorter", good.compressed, good.size + 1},
      {"/longer", good.compressed, good.size - 1},
      {"/cut", good.compressed.first(good.compressed.size() / 2), good.size},
      {"/empty", {}, good.size},
  };
  const EmbeddedAssets assets{broken};
  for (const auto& asset : broken) EXPECT_FALSE(assets.get(asset.key).has_value()) << asset.key;
}

// The manifest as its members are meant to be, written out with two-space
// indentation and a final newline.
std::string expected_manifest() {
  std::string text = "{\n  \"background_color\": \"#FBF8FA\",\n  \"icons\": [\n";
  const int sizes[] = {48, 72, 96, 128, 192, 256, 512};
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    const std::string n = std::to_string(sizes[i]);
    text += "    {\n";
    text += "      \"src\": \"../icons/icon-" + n + ".webp\",\n";
    text += "      \"type\": \"image/png\",\n";
    text += "      \"sizes\": \"" + n + "x" + n + "\",\n";
    text += "      \"purpose\": \"any maskable\"\n";
    text += i + 1 < std::size(sizes) ? "    },\n" : "    }\n";
  }
  return text + "  ]\n}\n";
}

TEST(WebAssets, ManifestIsExactlyTheDescribedDocument) {
  const auto manifest = web_assets.get("/manifest.json");
  ASSERT_TRUE(manifest.has_value());
  EXPECT_EQ(as_text(*manifest), expected_manifest());
  EXPECT_EQ(manifest->size(), 1003u);
}

TEST(WebAssets, OfflinePageCarriesTheHomeSiteAndItsLook) {
  const auto page_bytes = web_assets.get("/index.html");
  ASSERT_TRUE(page_bytes.has_value());
  const std::string page = as_text(*page_bytes);

  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 29);
  const std::string required[] = {
      "<!doctype html>\n",
      "<html lang=\"nl\">",
      "<meta charset=\"utf-8\">",
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
      "<title>Brisvelde</title>",
      "<h1>Geen verbinding</h1>",
      "<p>De app kan " + std::string(asset_test::HOME_HOST) +
          " nu niet bereiken. Controleer je internetverbinding en probeer het opnieuw.</p>",
      "<a href=\"{{HOME}}\">Opnieuw proberen</a>",
      "font-family: 'Open Sans', 'Segoe UI', system-ui, sans-serif;",
      "background: #FBF8FA; color: #2C2A2E;",
      "max-width: 420px; background: #fff; border: 1px solid #E6DEE3; border-radius: 16px; padding: 28px 24px;",
      "h1 { color: #73205F; font-size: 22px; margin: 0 0 8px; }",
      "p { margin: 0 0 18px; line-height: 1.5; }",
      "display: inline-block; background: #73205F; color: #fff; text-decoration: none; font-weight: 700; "
      "padding: 12px 26px; border-radius: 999px;",
      // The dark form, for a dark desktop.
      "<meta name=\"color-scheme\" content=\"light dark\">",
      "@media (prefers-color-scheme: dark) {",
      "body { background: #1C191D; color: #EEE8EC; }",
  };
  for (const auto& text : required) EXPECT_NE(page.find(text), std::string::npos) << text;

  for (const std::string_view absent : {"<script", "<img", "<link", "manifest", "@HOME_"}) {
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  }
}

// The way back to the start is the window's home address, which the shell
// fills in when it shows a page: the pages hold no address of their own, so
// one build serves whatever address its window starts on.
TEST(WebAssets, PagesLinkBackToTheHomeTheShellFillsIn) {
  for (const std::string_view key : {"/index.html", "/elsewhere.html"}) {
    const auto bytes = web_assets.get(key);
    ASSERT_TRUE(bytes.has_value()) << key;
    const std::string page = as_text(*bytes);
    EXPECT_NE(page.find("href=\"{{HOME}}\">Opnieuw proberen</a>"), std::string::npos) << key;
    for (const std::string_view absent : {"https:", "http:", "@HOME_URL@"}) {
      EXPECT_EQ(page.find(absent), std::string::npos) << key << ": " << absent;
    }
  }
}

TEST(AssetRequestPath, CutsQueryFragmentOriginAndTrailingSlashThenDecodes) {
  struct Case {
    std::string_view uri;
    std::string_view path;
  };
  constexpr Case cases[] = {
      {"brisvelde-asset://app", ""},
      {"brisvelde-asset://app/", ""},
      {"brisvelde-asset://app/index.html", "/index.html"},
      {"brisvelde-asset://app/docs/", "/docs"},
      {"brisvelde-asset://app/docs//", "/docs/"},
      {"brisvelde-asset://app/a%20b%2Fc", "/a b/c"},
      {"brisvelde-asset://app/a%2f", "/a/"},
      {"brisvelde-asset://app/100%", "/100%"},
      {"brisvelde-asset://app/%zz%4", "/%zz%4"},
      {"brisvelde-asset://app/x?y=1/#z", "/x"},
      {"brisvelde-asset://app#/manifest.json", ""},
      {"BRISVELDE-ASSET://APP/Index.html", "/Index.html"},
      {"brisvelde-asset://application/index.html", ""},
      {"brisvelde-asset://app:8080/index.html", ""},
      {"brisvelde-asset://other/manifest.json", ""},
      {"https://brisvelde.nl/manifest.json", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(asset_request_path(c.uri, ASSET_ORIGIN), c.path) << c.uri;
}

TEST(ResolveAsset, FollowsTheCandidatesAndFallsBackToTheOfflinePage) {
  constexpr std::uint8_t none[] = {0};
  const EmbeddedAsset table[] = {
      {"/index.html", none, 0}, {"/manifest.json", none, 0}, {"/docs/index.html", none, 0},
      {"/about.html", none, 0}, {"/a b.json", none, 0},       {"/app.js", none, 0},
  };
  const EmbeddedAssets assets{table};
  struct Case {
    std::string_view uri;
    std::string_view key;
    std::string_view content_type;
  };
  constexpr Case cases[] = {
      {"brisvelde-asset://app", "/index.html", "text/html"},
      {"brisvelde-asset://app/", "/index.html", "text/html"},
      {"brisvelde-asset://app/index.html", "/index.html", "text/html"},
      {"brisvelde-asset://app/manifest.json", "/manifest.json", "application/json"},
      {"brisvelde-asset://app/manifest.json/", "/manifest.json", "application/json"},
      {"brisvelde-asset://app/manifest.json?v=2#top", "/manifest.json", "application/json"},
      {"brisvelde-asset://app/%6Danifest%2Ejson", "/manifest.json", "application/json"},
      {"brisvelde-asset://app/a%20b.json", "/a b.json", "application/json"},
      {"brisvelde-asset://app/index", "/index.html", "text/html"},
      {"brisvelde-asset://app/about", "/about.html", "text/html"},
      {"brisvelde-asset://app/docs", "/docs/index.html", "text/html"},
      {"brisvelde-asset://app/docs/", "/docs/index.html", "text/html"},
      {"brisvelde-asset://app/app.js", "/app.js", "text/javascript"},
      {"brisvelde-asset://app/icons/icon-48.webp", "/index.html", "text/html"},
      {"brisvelde-asset://app/manifest.json%3Fv=2", "/index.html", "text/html"},
      {"brisvelde-asset://other/manifest.json", "/index.html", "text/html"},
      {"https://brisvelde.nl/manifest.json", "/index.html", "text/html"},
  };
  for (const auto& c : cases) {
    const auto resolved = resolve_asset(c.uri, ASSET_ORIGIN, assets);
    ASSERT_TRUE(resolved.has_value()) << c.uri;
    EXPECT_EQ(resolved->key, c.key) << c.uri;
    EXPECT_EQ(resolved->content_type, c.content_type) << c.uri;
  }
}

TEST(ResolveAsset, FindsNothingWithoutAnOfflinePage) {
  constexpr std::uint8_t none[] = {0};
  const EmbeddedAsset table[] = {{"/manifest.json", none, 0}};
  const EmbeddedAssets assets{table};
  EXPECT_FALSE(resolve_asset("brisvelde-asset://app/missing", ASSET_ORIGIN, assets).has_value());
  EXPECT_FALSE(resolve_asset("brisvelde-asset://app/manifest", ASSET_ORIGIN, assets).has_value());
  EXPECT_EQ(resolve_asset("brisvelde-asset://app/manifest.json", ASSET_ORIGIN, assets)->key, "/manifest.json");
}

TEST(ResolveAsset, ServesTheRealTable) {
  const auto page = resolve_asset("brisvelde-asset://app/", ASSET_ORIGIN, web_assets);
  ASSERT_TRUE(page.has_value());
  const auto bytes = web_assets.get(page->key);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_NE(as_text(*bytes).find("<h1>Geen verbinding</h1>"), std::string::npos);
  EXPECT_EQ(page->content_type, "text/html");
}

}  // namespace
}  // namespace shell
