// The default menu's keys as the toolkit reads them: every one parses as an
// accelerator, so none is silently dropped from the window's shortcuts.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>

#include "core/menu.hpp"

namespace {

TEST(DefaultMenuKeys, EveryKeyIsAnAccelerator) {
  int keys = 0;
  for (const shell::Menu& menu : shell::default_menus()) {
    for (const shell::MenuItem& item : menu.items) {
      for (std::string_view key : item.keys) {
        if (key.empty()) continue;
        ++keys;
        guint keyval = 0;
        GdkModifierType modifiers{};
        EXPECT_TRUE(gtk_accelerator_parse(std::string(key).c_str(), &keyval, &modifiers)) << key;
        EXPECT_NE(keyval, 0u) << key;
      }
    }
  }
  EXPECT_GT(keys, 0);
}

}  // namespace
