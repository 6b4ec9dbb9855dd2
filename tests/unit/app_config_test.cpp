#include "app_config.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <variant>

#include "brisvelde/build_config.hpp"

namespace brisvelde {
namespace {

TEST(AppConfig, IdentityAndPackageMetadata) {
  const auto config = make_app_config();
  ASSERT_TRUE(config.has_value()) << config.error();

  EXPECT_EQ(config->display_name, "Brisvelde");
  EXPECT_EQ(config->package.name, config->display_name);
  EXPECT_EQ(config->version, "1.0.0");
  EXPECT_EQ(config->package.version, (SemVer{1, 0, 0, {}, {}}));
  EXPECT_EQ(to_string(config->package.version), config->version);
  EXPECT_EQ(config->package.authors, "Ostrandse Brisvelde Ouders");
  EXPECT_EQ(config->package.package_name, "brisvelde");
  EXPECT_EQ(config->package.description,
            "Brisvelde: " + std::string(HOME_HOST) + " als app, afgeschermd tegen schermafbeeldingen");
  // The build system derives the same identifier for the package; both must agree.
  EXPECT_EQ(config->bundle_id, bundle_id_for_host(HOME_HOST));
  EXPECT_EQ(config->bundle_id, BUNDLE_ID);
}

TEST(AppConfig, DeclaresNoWindowsPoliciesGrantsOrFacilitySettings) {
  const auto config = make_app_config();
  ASSERT_TRUE(config.has_value()) << config.error();

  EXPECT_TRUE(config->window_list.empty());
  EXPECT_FALSE(config->status_icon.has_value());
  EXPECT_FALSE(config->security.content_policy.has_value());
  EXPECT_FALSE(config->security.dev_content_policy.has_value());
  EXPECT_FALSE(config->security.extra_headers.has_value());
  EXPECT_TRUE(config->security.inline_grants.empty());
  EXPECT_FALSE(config->security.freeze_object_prototype);
  EXPECT_EQ(config->build.web_assets_dir, "../www");
  EXPECT_FALSE(config->build.dev_server_url.has_value());
  EXPECT_FALSE(config->build.build_hooks.has_value());
  EXPECT_TRUE(config->facility_settings.empty());
}

TEST(AppConfig, PackagingSettings) {
  const auto config = make_app_config();
  ASSERT_TRUE(config.has_value()) << config.error();
  const auto& packaging = config->packaging;

  EXPECT_TRUE(std::holds_alternative<AllPackageFormats>(packaging.targets));
  const std::vector<std::string> icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                          "icons/icon.icns", "icons/icon.ico"};
  EXPECT_EQ(packaging.icon_files, icons);
  EXPECT_EQ(packaging.min_macos_version, "10.13");
  EXPECT_EQ(packaging.dmg_window_size, (PixelSize{660, 400}));
  EXPECT_EQ(packaging.dmg_app_position, (PixelPosition{180, 170}));
  EXPECT_EQ(packaging.dmg_applications_position, (PixelPosition{480, 170}));
}

TEST(AppConfig, AVersionTextThatIsNoSemanticVersionFailsTheAssembly) {
  for (const std::string_view text : {"1.0", "01.0.0", "1.0.0-", ""}) {
    const auto config = make_app_config("brisvelde.nl", text);
    ASSERT_FALSE(config.has_value()) << text;
    EXPECT_NE(config.error().find("invalid version"), std::string::npos) << config.error();
  }
  const auto config = make_app_config("brisvelde.nl", "2.1.0-rc.1+42");
  ASSERT_TRUE(config.has_value()) << config.error();
  EXPECT_EQ(config->package.version, (SemVer{2, 1, 0, {"rc", "1"}, {"42"}}));
}

}  // namespace
}  // namespace brisvelde
