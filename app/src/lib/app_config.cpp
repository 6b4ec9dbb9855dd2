#include "app_config.hpp"

#include <utility>

#include "brisvelde/build_config.hpp"

namespace brisvelde {

std::string bundle_id_for_host(std::string_view host) {
  std::string id;
  for (;;) {
    const auto dot = host.rfind('.');
    const std::string_view label = dot == std::string_view::npos ? host : host.substr(dot + 1);
    if (!label.empty() && label.front() >= '0' && label.front() <= '9') id += '_';
    for (const char c : label) id += c == '-' ? '_' : c;
    id += '.';
    if (dot == std::string_view::npos) break;
    host = host.substr(0, dot);
  }
  id += "app";
  return id;
}

std::string package_description(std::string_view host) {
  std::string text(app_constants::DESCRIPTION_BEFORE_HOST);
  text.append(host);
  text.append(app_constants::DESCRIPTION_AFTER_HOST);
  return text;
}

std::expected<AppConfig, std::string> make_app_config(std::string_view home_host, std::string_view version_text) {
  auto version = parse_semver(version_text);
  if (!version) return std::unexpected(std::move(version.error()));

  namespace c = app_constants;
  AppConfig config;
  config.display_name = std::string(c::NAME);
  config.version = std::string(version_text);
  config.bundle_id = bundle_id_for_host(home_host);
  config.package = PackageMetadata{
      .name = std::string(c::NAME),
      .version = std::move(*version),
      .authors = std::string(c::AUTHORS),
      .description = package_description(home_host),
      .package_name = std::string(c::PACKAGE_NAME),
  };
  config.build.web_assets_dir = std::string(c::WEB_ASSETS_DIR);
  config.packaging = PackagingSettings{
      .targets = AllPackageFormats{},
      .icon_files = {c::ICON_FILES.begin(), c::ICON_FILES.end()},
      .min_macos_version = std::string(c::MIN_MACOS_VERSION),
      .dmg_window_size = c::DMG_WINDOW_SIZE,
      .dmg_app_position = c::DMG_APP_POSITION,
      .dmg_applications_position = c::DMG_APPLICATIONS_POSITION,
      .linux_package_release = std::string(c::LINUX_PACKAGE_RELEASE),
      .ios_min_version = std::string(c::IOS_MIN_VERSION),
  };
  return config;
}

std::expected<AppConfig, std::string> make_app_config() { return make_app_config(HOME_HOST, APP_VERSION_TEXT); }

}  // namespace brisvelde
