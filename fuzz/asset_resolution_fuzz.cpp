// Feeds arbitrary addresses to the asset scheme's resolution, as a page or
// the web view could request them, and checks what no address may change:
// the lookup terminates, answers only keys of the table (so no address
// reaches anything but an embedded asset), falls back to the offline page,
// ignores query and fragment and the letter case of the origin, and names
// the content type of the key it answers.
//
// Input: one byte of choices (bit 0: put the asset origin in front of the
// rest; bit 1: use a table without the offline page), then the address.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/asset_resolution.hpp"
#include "shell/embedded_assets.hpp"

namespace {

constexpr std::uint8_t kNoBytes[] = {0};
constexpr std::array kFullTable = {
    shell::EmbeddedAsset{"/index.html", kNoBytes, 0},      shell::EmbeddedAsset{"/manifest.json", kNoBytes, 0},
    shell::EmbeddedAsset{"/docs/index.html", kNoBytes, 0}, shell::EmbeddedAsset{"/about.html", kNoBytes, 0},
    shell::EmbeddedAsset{"/a b.json", kNoBytes, 0},        shell::EmbeddedAsset{"/%41.html", kNoBytes, 0},
    shell::EmbeddedAsset{"/app.js", kNoBytes, 0},
};
constexpr std::array kNoOfflinePage = {
    shell::EmbeddedAsset{"/manifest.json", kNoBytes, 0},
    shell::EmbeddedAsset{"/docs/index.html", kNoBytes, 0},
};

[[noreturn]] void fail(const char* what, std::string_view input, std::string_view detail) {
  std::fprintf(stderr, "%s\n  input:  %.*s\n  detail: %.*s\n", what, static_cast<int>(input.size()), input.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (ascii_upper(text[i]) != ascii_upper(prefix[i])) return false;
  }
  return true;
}

bool same(const std::optional<shell::ResolvedAsset>& a, const std::optional<shell::ResolvedAsset>& b) {
  return a.has_value() == b.has_value() && (!a || (a->key == b->key && a->content_type == b->content_type));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choices = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string uri = (choices & 1 ? std::string(shell::ASSET_ORIGIN) : std::string()) + std::string(rest);
  const shell::EmbeddedAssets assets = choices & 2 ? shell::EmbeddedAssets{kNoOfflinePage}
                                                   : shell::EmbeddedAssets{kFullTable};
  const auto origin = shell::ASSET_ORIGIN;

  const std::string path = shell::asset_request_path(uri, origin);
  if (!path.empty() && path.front() != '/') fail("a path that does not start at the root", uri, path);
  if (!starts_with_ignoring_case(uri, origin) && !path.empty()) fail("another origin names a path", uri, path);

  // Query and fragment play no part; neither does the letter case of the origin.
  const std::string bare = uri.substr(0, uri.find_first_of("?#"));
  if (shell::asset_request_path(bare + "?q=/x#/y", origin) != path) fail("query or fragment changed the path", uri, path);
  std::string shouted = uri;
  if (starts_with_ignoring_case(uri, origin)) {
    for (std::size_t i = 0; i < origin.size(); ++i) shouted[i] = ascii_upper(shouted[i]);
  }
  if (shell::asset_request_path(shouted, origin) != path) fail("the origin's letter case changed the path", uri, path);

  const auto resolved = shell::resolve_asset(uri, origin, assets);
  if (!same(resolved, shell::resolve_asset(bare, origin, assets))) fail("query or fragment changed the asset", uri, "");
  if (!resolved) {
    if (assets.contains("/index.html")) fail("nothing found although the offline page is there", uri, path);
    return 0;
  }
  if (!assets.contains(resolved->key)) fail("a key outside the table", uri, resolved->key);
  if (resolved->content_type != shell::content_type_for_key(resolved->key))
    fail("the content type is not the key's", uri, resolved->key);
  // The path itself, when it is an asset, is what is served.
  if (!path.empty() && assets.contains(path) && resolved->key != path)
    fail("an existing asset was passed over", uri, resolved->key);
  return 0;
}
