#include "app_context.hpp"

#include "brisvelde/build_config.hpp"

namespace brisvelde {

std::expected<AppContext, std::string> build_app_context() {
  auto config = make_app_config();
  if (!config) return std::unexpected(config.error());
  AppContext context{std::move(*config), WindowIcon{}};
  return context;
}

shell::ShellContext shell_context(const AppContext& context) {
  return shell::ShellContext{
      .application_id = context.config.bundle_id,
      .name = context.config.package.name,
      .version = APP_VERSION_TEXT,
      .window_icon = {static_cast<int>(context.window_icon.width), static_cast<int>(context.window_icon.height),
                      context.window_icon.rgba},
      .assets = nullptr,
  };
}

}  // namespace brisvelde
