#include "app_context.hpp"

#include "brisvelde/build_config.hpp"
#include "window_icon.hpp"

namespace brisvelde {

static_assert(generated::window_icon_rgba.size() == 32 * 32 * 4, "the window icon is 32 x 32 RGBA");

shell::Result<AppContext> build_app_context(shell::EmbeddedAssets assets) {
  auto config = make_app_config();
  if (!config) return std::unexpected(config.error());
  return AppContext{
      .config = std::move(*config),
      .window_icon = {32, 32, generated::window_icon_rgba},
      .assets = assets,
      .permissions = build_permission_catalogue(),
      .grants = build_grant_table(),
  };
}

shell::ShellContext shell_context(const AppContext& context) {
  return shell::ShellContext{
      .application_id = context.config.bundle_id,
      .name = context.config.package.name,
      .version = APP_VERSION_TEXT,
      .window_icon = {static_cast<int>(context.window_icon.width), static_cast<int>(context.window_icon.height),
                      context.window_icon.rgba},
      .assets = &context.assets,
      .grants = &context.grants,
  };
}

}  // namespace brisvelde
