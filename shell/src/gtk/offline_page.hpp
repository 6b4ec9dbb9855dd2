// An embedded page shown in place of the web view's own error page when a
// window's top-level document cannot be fetched because the site is out of
// reach.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/embedded_assets.hpp"
#include "shell/error.hpp"

namespace shell {

struct WindowState;

struct OfflinePage {
  EmbeddedAssets assets;
  std::string key;
};

// Nothing for an empty key (the web view's own error handling stays); an
// error when the key names no embedded asset, so a misnamed page fails the
// window's build instead of going unnoticed until the network does.
Result<std::optional<OfflinePage>> offline_page_for(const EmbeddedAssets* assets, std::string_view key);

// Shows the window's offline page, when it has one, on network failures.
void show_offline_page_on_network_failure(WindowState& state);

}  // namespace shell
