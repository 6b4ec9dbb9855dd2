// The application's whole configuration, fixed when the program is built.
// Nothing here is read from a file, the command line or the environment: the
// constants below and the generated build constants are all there is.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "semver.hpp"

namespace brisvelde {

struct PackageMetadata {
  std::string name;
  SemVer version;
  std::string authors;
  std::string description;
  std::string package_name;
};

// A window declared in configuration. The application declares none: its one
// window is made in code, so this stays small.
struct WindowConfig {
  std::string label;
  std::string url;
  std::string title;
  std::uint32_t width = 800;
  std::uint32_t height = 600;
};

struct StatusIconConfig {
  std::string icon_path;
  std::string tooltip;
};

// One grant of page commands to windows; none is declared.
struct InlineGrant {
  std::string identifier;
  std::vector<std::string> windows;
  std::vector<std::string> permissions;
};

struct SecuritySettings {
  std::optional<std::string> content_policy;
  std::optional<std::string> dev_content_policy;
  std::optional<std::map<std::string, std::string>> extra_headers;
  std::vector<InlineGrant> inline_grants;
  bool freeze_object_prototype = false;
};

struct BuildHooks {
  std::optional<std::string> before_dev;
  std::optional<std::string> before_build;
  std::optional<std::string> before_package;
};

struct BuildSettings {
  std::string web_assets_dir;  // relative to the application project
  std::optional<std::string> dev_server_url;
  std::optional<BuildHooks> build_hooks;
};

struct PixelSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend constexpr bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelPosition {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  friend constexpr bool operator==(const PixelPosition&, const PixelPosition&) = default;
};

enum class PackageFormat { app_bundle, disk_image };

// Either every format the packaging step offers, or the listed ones.
struct AllPackageFormats {
  friend constexpr bool operator==(const AllPackageFormats&, const AllPackageFormats&) = default;
};
using PackageTargets = std::variant<AllPackageFormats, std::vector<PackageFormat>>;

struct PackagingSettings {
  PackageTargets targets;
  std::vector<std::string> icon_files;  // relative to the application project, in this order
  std::string min_macos_version;
  PixelSize dmg_window_size;
  PixelPosition dmg_app_position;
  PixelPosition dmg_applications_position;
  // Carried for other targets' packages; the macOS package does not read them.
  std::string linux_package_release;
  std::string ios_min_version;
};

struct AppConfig {
  std::optional<std::string> display_name;
  std::optional<std::string> version;
  std::string bundle_id;
  PackageMetadata package;
  std::vector<WindowConfig> window_list;
  std::optional<StatusIconConfig> status_icon;
  SecuritySettings security;
  BuildSettings build;
  PackagingSettings packaging;
  std::map<std::string, std::string> facility_settings;  // facility name to a JSON text
};

// The fixed values the record is made of, besides the generated build constants.
namespace app_constants {
inline constexpr std::string_view NAME = "Brisvelde";
inline constexpr std::string_view PACKAGE_NAME = "brisvelde";
inline constexpr std::string_view AUTHORS = "Ostrandse Brisvelde Ouders";
inline constexpr std::string_view DESCRIPTION_BEFORE_HOST = "Brisvelde: ";
inline constexpr std::string_view DESCRIPTION_AFTER_HOST = " als app, afgeschermd tegen schermafbeeldingen";
inline constexpr std::string_view WEB_ASSETS_DIR = "../www";
inline constexpr std::array<std::string_view, 5> ICON_FILES = {
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns", "icons/icon.ico"};
inline constexpr std::string_view MIN_MACOS_VERSION = "10.13";
inline constexpr PixelSize DMG_WINDOW_SIZE{660, 400};
inline constexpr PixelPosition DMG_APP_POSITION{180, 170};
inline constexpr PixelPosition DMG_APPLICATIONS_POSITION{480, 170};
inline constexpr std::string_view LINUX_PACKAGE_RELEASE = "1";
inline constexpr std::string_view IOS_MIN_VERSION = "15.0";
}  // namespace app_constants

// The labels of the host in reverse order, then "app", each made an element
// of a D-Bus name: "-" becomes "_" and an element that starts with a digit
// gets a leading "_". "a.example.org" gives "org.example.a.app", "9292.nl"
// gives "nl._9292.app". The build derives the same id (cmake/HomeSite.cmake)
// and refuses a host whose id GLib would not accept.
std::string bundle_id_for_host(std::string_view host);

std::string package_description(std::string_view host);

// Assembles the record from the constants above and the build constants of
// this build. Fails only when the version text is not a semantic version.
std::expected<AppConfig, std::string> make_app_config();

// The same, from explicit build constants; make_app_config passes this build's.
std::expected<AppConfig, std::string> make_app_config(std::string_view home_host, std::string_view version_text);

}  // namespace brisvelde
