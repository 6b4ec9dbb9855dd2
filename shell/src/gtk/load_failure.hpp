// An embedded page shown in place of the web view's own error page when a
// window's top-level document cannot be fetched because the site is out of
// reach.
#pragma once

#include <webkit/webkit.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "shell/embedded_assets.hpp"

namespace shell {

struct OfflinePage {
  EmbeddedAssets assets;
  std::string key;
};

// Nothing for an empty key (the web view's own error handling stays); an
// error when the key names no embedded asset, so a misnamed page fails the
// window's build instead of going unnoticed until the network does.
std::expected<std::optional<OfflinePage>, std::string> offline_page_for(const EmbeddedAssets* assets,
                                                                        std::string_view key);

void show_offline_page_on_network_failure(WebKitWebView* view, OfflinePage page);

}  // namespace shell
