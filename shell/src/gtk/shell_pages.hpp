// The shell's own pages in a window: offline, error and elsewhere. Each is
// an embedded page shown in the web view under an address of the site, so
// that a reload or its button tries that address again, but with no base
// address: with the site's address as base, the page would run with the
// site's origin and could reach the site's storage.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/page_text.hpp"
#include "shell/embedded_assets.hpp"
#include "shell/error.hpp"

namespace shell {

struct WindowState;

// An error when a non-empty key names no embedded asset, so a misnamed page
// fails the window's build instead of going unnoticed until it is needed.
Result<void> check_shell_page(const EmbeddedAssets* assets, std::string_view key);

// Shows the page `key` (nothing for an empty key) under `address` with
// `values` filled in, and "{{HOME}}" as the window's home address. False
// when nothing was shown. Only the window's rule decides when
// (window_page.cpp).
bool show_shell_page(WindowState& state, const std::string& key, const std::string& address,
                     std::span<const Placeholder> values);

}  // namespace shell
