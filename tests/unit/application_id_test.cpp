// The application id of every kind of home host: the app derives the id the
// table gives (the build derives the same from the same table, see
// home_site_derivation.cmake), and GLib itself accepts it, so the app starts.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>

#include "app_config.hpp"
#include "application_id_table.hpp"

namespace brisvelde {
namespace {

TEST(ApplicationId, EveryHostOfTheTableGivesItsIdAndGlibAcceptsIt) {
  ASSERT_GE(std::size(application_id_table::ROWS), 10u);
  for (const auto& row : application_id_table::ROWS) {
    const std::string id = bundle_id_for_host(row.host);
    EXPECT_EQ(id, row.application_id) << row.host;
    EXPECT_TRUE(g_application_id_is_valid(std::string(row.application_id).c_str())) << row.application_id;
  }
}

// Without the leading "_" these would be the ids of hosts of the table, and
// GLib refuses each: the rule above is what lets such an app start at all.
TEST(ApplicationId, GlibRefusesIdsWithADigitLeadingElement) {
  for (const char* id : {"nl.9292.app", "nl.123inkt.app", "1.2.0.192.app", "example.print.3d.app"}) {
    EXPECT_FALSE(g_application_id_is_valid(id)) << id;
  }
}

}  // namespace
}  // namespace brisvelde
