#include "core/asset_resolution.hpp"

#include <array>
#include <utility>

namespace shell {
namespace {

char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) noexcept {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (ascii_lower(text[i]) != ascii_lower(prefix[i])) return false;
  }
  return true;
}

int hex_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A "%" not followed by two hex digits stays as it is, as URL decoding does.
std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string asset_request_path(std::string_view uri, std::string_view origin) {
  uri = uri.substr(0, uri.find_first_of("?#"));
  if (!starts_with_ignoring_case(uri, origin)) return {};
  std::string_view path = uri.substr(origin.size());
  // "brisvelde-asset://application/" shares the text of the origin but not the host.
  if (!path.empty() && path.front() != '/') return {};
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return percent_decode(path);
}

std::optional<ResolvedAsset> resolve_asset(std::string_view uri, std::string_view origin,
                                           const EmbeddedAssets& assets) {
  std::string path = asset_request_path(uri, origin);
  if (path.empty()) {
    path = "index.html";
  } else if (path.front() == '/') {
    path.erase(0, 1);
  }
  const std::array<std::string, 4> candidates = {path, path + ".html", path + "/index.html", "index.html"};
  for (const auto& candidate : candidates) {
    std::string key = "/" + candidate;
    if (assets.contains(key)) {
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
