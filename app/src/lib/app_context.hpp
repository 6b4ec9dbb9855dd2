// Everything compiled in, assembled once at start-up and then only read.
#pragma once

#include <cstdint>
#include "shell/error.hpp"
#include <span>
#include <string>

#include "app_config.hpp"
#include "permissions.hpp"
#include "shell/app.hpp"
#include "shell/embedded_assets.hpp"

namespace brisvelde {

struct WindowIcon {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::span<const std::uint8_t> rgba;  // compiled-in pixels, row by row
};

struct AppContext {
  AppConfig config;
  WindowIcon window_icon;
  shell::EmbeddedAssets assets;
  PermissionCatalogue permissions;
  GrantTable grants;
};

// Safe on any thread: reads compiled-in constants only and touches no
// window-system object.
shell::Result<AppContext> build_app_context(shell::EmbeddedAssets assets);

// What the window shell reads of the context.
shell::ShellContext shell_context(const AppContext& context);

}  // namespace brisvelde
