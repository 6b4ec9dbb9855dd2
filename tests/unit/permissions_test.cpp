// The app's permission catalogue and grant table, and what the request
// channel answers the app's own page script with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app_context.hpp"
#include "brisvelde/build_config.hpp"
#include "link_handoff.hpp"
#include "page_scripts.hpp"
#include "permissions.hpp"
#include "shell/request_channel.hpp"

namespace {

TEST(Permissions, TheGrantTableIsEmptyInAllFourParts) {
  const brisvelde::GrantTable table = brisvelde::build_grant_table();
  EXPECT_TRUE(table.allow_list.empty());
  EXPECT_TRUE(table.deny_list.empty());
  EXPECT_TRUE(table.command_scopes.empty());
  EXPECT_TRUE(table.area_scopes.empty());
}

TEST(Permissions, TheCatalogueHoldsTheLinkHandOffAreaAndNamesOnlyItsCommands) {
  const auto catalogue = brisvelde::build_permission_catalogue();
  const shell::Facility facility = brisvelde::link_handoff_facility();
  // Stops the test if the catalogue has grown, since the checks below look at this one area only.
  ASSERT_EQ(catalogue.size(), 1u);
  const auto area = catalogue.find(facility.name);
  ASSERT_NE(area, catalogue.end());
  EXPECT_FALSE(area->second.permissions.empty());
  for (const auto& permission : area->second.permissions) {
    // Allow and deny lists are held to the same rule: a command the facility does not offer would
    // make the permission refer to nothing.
    for (const auto* commands : {&permission.allow, &permission.deny}) {
      for (const std::string& command : *commands) {
        EXPECT_NE(std::ranges::find(facility.commands, command), facility.commands.end()) << permission.identifier;
      }
    }
  }
  for (const std::string& id : area->second.default_set) {
    // Each default identifier must belong to a permission of the same area. An empty default set
    // passes.
    EXPECT_TRUE(std::ranges::any_of(area->second.permissions, [&](const auto& p) { return p.identifier == id; })) << id;
  }
}

TEST(Permissions, TheLinkScriptAsksForTheCatalogedCommandAndIsRefused) {
  const shell::Facility facility = brisvelde::link_handoff_facility();
  ASSERT_EQ(facility.commands.size(), 1u);
  const std::string command = brisvelde::facility_command_name(facility.name, facility.commands.front());
  EXPECT_EQ(command, "plugin:link-handoff|open");
  // Searching with the quotes included requires the complete name as a string literal, so a longer
  // name that merely contains it does not match.
  EXPECT_NE(brisvelde::LINK_HANDOFF_SCRIPT.find('"' + command + '"'), std::string_view::npos);

  const auto context = brisvelde::build_app_context(shell::EmbeddedAssets{});
  ASSERT_TRUE(context.has_value()) << context.error().message;
  const shell::ShellContext view = brisvelde::shell_context(*context);
  // The view points at the context's own table rather than a copy, so the context must outlive it.
  ASSERT_EQ(view.grants, &context->grants);
  for (const std::string_view page :
       {std::string_view(brisvelde::HOME_URL), std::string_view("brisvelde-asset://app/")}) {
    // The app's home page and its embedded page get the same refusal, because the grant table is
    // empty for both.
    EXPECT_EQ(shell::refuse_command(command, {"main", "main", page}, *view.grants).message,
              "Command plugin:link-handoff|open not allowed by ACL")
        << page;
  }
}

TEST(PageScripts, TheHardeningScriptBeginsAndEndsWithALineFeed) {
  // With at least two characters, the first and the last line feed cannot be one and the same.
  ASSERT_GE(brisvelde::HARDENING_SCRIPT.size(), 2u);
  EXPECT_EQ(brisvelde::HARDENING_SCRIPT.front(), '\n');
  EXPECT_EQ(brisvelde::HARDENING_SCRIPT.back(), '\n');
}

}  // namespace
