// How a request on the shell's asset scheme finds its embedded asset. Pure:
// the scheme handler passes the request's address and serves what this names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/embedded_assets.hpp"
#include "url/url.hpp"

namespace shell {

// The asset scheme's fixed origin. The scheme is the shell's own; no address
// on it is a web address the navigation policy would ever allow.
inline constexpr std::string_view ASSET_SCHEME = "brisvelde-asset";
inline constexpr std::string_view ASSET_ORIGIN = "brisvelde-asset://app";

struct ResolvedAsset {
  std::string key;
  std::string_view content_type;
};

// Whether `address` is on `origin` ("scheme://host[:port]"): the same scheme,
// host (in any letter case) and port, and no user name or password.
[[nodiscard]] bool is_on_origin(const url::Url& address, std::string_view origin);

// The path an address names under `origin`, as the URL parser reads it:
// query and fragment cut off, the origin removed (an address that does not
// parse, or has any other origin, names the empty path), a trailing "/"
// dropped and percent-escapes decoded.
[[nodiscard]] std::string asset_request_path(std::string_view uri, std::string_view origin);

// The asset to serve for `uri`: the path itself, then the path with ".html",
// then the path with "/index.html", then "/index.html", whichever is found
// first. Nothing only when the table has not even "/index.html".
[[nodiscard]] std::optional<ResolvedAsset> resolve_asset(std::string_view uri, std::string_view origin,
                                                         const EmbeddedAssets& assets);

[[nodiscard]] std::string_view content_type_for_key(std::string_view key) noexcept;

}  // namespace shell
