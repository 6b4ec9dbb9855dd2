#pragma once

#include <webkit/webkit.h>

#include "shell/embedded_assets.hpp"

namespace shell {

// Serves the embedded assets on the shell's own scheme. `assets` is a view
// into the application's context, which lives as long as the process.
void register_asset_scheme(WebKitWebContext* context, const EmbeddedAssets& assets);

}  // namespace shell
