/*
 * Maps a request URI to the embedded asset that answers it and to its content type. The URI is
 * reduced to a decoded path only if it lies on the given origin, and a short list of candidate
 * keys is then tried against the table. A URI that is unparsable or on another origin gives an
 * empty path, which is looked up as the index page.
 */
#include "core/asset_resolution.hpp"

#include <array>
#include <utility>

#include "url/text.hpp"

namespace shell {
bool is_on_origin(const url::Url& address, std::string_view origin) {
  const auto base = url::parse(origin);
  // The host of a scheme of the shell's own is opaque to the parser, which
  // keeps its letter case: the origin's host is matched without it.
  return base && address.scheme == base->scheme && address.username.empty() && address.password.empty() &&
         address.host && base->host && url::equals_ignoring_ascii_case(address.host->text, base->host->text) &&
         address.port == base->port;
}

std::string asset_request_path(std::string_view uri, std::string_view origin) {
  const auto address = url::parse(uri);
  if (!address || address->opaque_path || !is_on_origin(*address, origin)) return {};
  std::string path = url::pathname(*address);
  // Dropped before decoding, so only a literal trailing slash goes. The root path becomes empty
  // here.
  if (!path.empty() && path.back() == '/') path.pop_back();
  return url::percent_decode(path);
}

std::optional<ResolvedAsset> resolve_asset(std::string_view uri, std::string_view origin,
                                           const EmbeddedAssets& assets) {
  std::string path = asset_request_path(uri, origin);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  // The order is the precedence: `/about/` tries `/about`, `/about.html`, `/about/index.html`,
  // then the root index page, so unknown paths get that page if it is embedded.
  const std::array<std::string, 4> candidates = {path, path + ".html", path + "/index.html", "index.html"};
  for (const auto& candidate : candidates) {
    std::string key = "/" + candidate;
    if (assets.contains(key)) {
      // Must come before the key is moved from. The view points at a literal, not into the key.
      const std::string_view type = content_type_for_key(key);
      return ResolvedAsset{std::move(key), type};
    }
  }
  return std::nullopt;
}

std::string_view content_type_for_key(std::string_view key) noexcept {
  struct Type {
    std::string_view extension;
    std::string_view content_type;
  };
  static constexpr Type types[] = {
      {".html", "text/html"},      {".json", "application/json"}, {".js", "text/javascript"},
      {".css", "text/css"},        {".svg", "image/svg+xml"},     {".png", "image/png"},
      {".webp", "image/webp"},     {".ico", "image/x-icon"},      {".txt", "text/plain"},
      {".webmanifest", "application/manifest+json"},
  };
  for (const auto& type : types) {
    if (key.ends_with(type.extension)) return type.content_type;
  }
  return "application/octet-stream";
}

}  // namespace shell
