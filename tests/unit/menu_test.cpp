// The default menu as data: what each menu holds, how titles become GTK
// labels, and which keys the page sees first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menu.hpp"

namespace {

using shell::KeyRoute;

TEST(MenuLabel, AccessKeysBecomeMnemonicsAndEverythingElseStaysVisible) {
  const std::pair<const char*, const char*> cases[] = {
      {"C&lose Window", "C_lose Window"},
      {"Select &All", "Select _All"},
      {"Cu&t", "Cu_t"},
      {"Toggle Full Screen", "Toggle Full Screen"},
      {"Fish && Chips", "Fish & Chips"},
      {"snake_case", "snake__case"},
      {"&&&Both", "&_Both"},
      {"loose end&", "loose end"},
      {"", ""},
  };
  for (const auto& [title, label] : cases) EXPECT_EQ(shell::mnemonic_label(title), label) << title;
}

TEST(MenuLabel, TheApplicationsNameIsAddedAsPlainText) {
  const shell::MenuItem about{.title = "About", .action = "app.about", .add_name = true};
  const shell::MenuItem close{.title = "C&lose Window", .action = "win.close"};
  EXPECT_EQ(shell::mnemonic_label(shell::item_title(about, "Brisvelde")), "About Brisvelde");
  EXPECT_EQ(shell::mnemonic_label(shell::item_title(about, "Tom & Jerry")), "About Tom & Jerry");
  EXPECT_EQ(shell::mnemonic_label(shell::item_title(about, "my_app")), "About my__app");
  EXPECT_EQ(shell::item_title(about, ""), "About");
  EXPECT_EQ(shell::item_title(close, "Brisvelde"), "C&lose Window");
  EXPECT_EQ(shell::plain_title("A&B"), "A&&B");
}

struct Shown {
  std::string title;
  std::string key;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) { *os << '{' << s.title << ", " << s.key << '}'; }

std::vector<Shown> shown(const shell::Menu& menu) {
  std::vector<Shown> out;
  for (const shell::MenuItem& item : menu.items) {
    out.push_back({item.title.empty() ? "-" : shell::item_title(item, "Brisvelde"), std::string(item.keys[0])});
  }
  return out;
}

TEST(DefaultMenu, HoldsTheMenusAUserExpectsWithTheirKeys) {
  const auto menus = shell::default_menus();
  ASSERT_EQ(menus.size(), 6u);
  const std::vector<std::pair<const char*, std::vector<Shown>>> expected = {
      {"", {{"About Brisvelde", ""}, {"-", ""}, {"Quit Brisvelde", "<Control>q"}}},
      {"File", {{"C&lose Window", "<Control>w"}}},
      {"Edit",
       {{"Undo", "<Control>z"},
        {"Redo", "<Control><Shift>z"},
        {"-", ""},
        {"Cu&t", "<Control>x"},
        {"&Copy", "<Control>c"},
        {"&Paste", "<Control>v"},
        {"Select &All", "<Control>a"}}},
      {"View", {{"Toggle Full Screen", "<Control><Super>f"}}},
      {"Window", {{"&Minimize", "<Control>m"}, {"Zoom", ""}, {"-", ""}, {"C&lose Window", "<Control>w"}}},
      {"Help", {}},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(menus[i].title, expected[i].first);
    EXPECT_EQ(shown(menus[i]), expected[i].second) << expected[i].first;
  }
}

TEST(DefaultMenu, EditingKeysGoToThePageFirst) {
  for (const shell::Menu& menu : shell::default_menus()) {
    for (const shell::MenuItem& item : menu.items) {
      if (item.title.empty()) continue;
      SCOPED_TRACE(std::string(item.action));
      EXPECT_TRUE(item.action.starts_with("app.") || item.action.starts_with("win."));
      EXPECT_EQ(item.route == KeyRoute::page_first, menu.title == "Edit");
    }
  }
}

TEST(DefaultMenu, FullScreenAlsoAnswersF11) {
  const shell::MenuItem& full_screen = shell::default_menus()[3].items[0];
  EXPECT_EQ(full_screen.action, "win.toggle-fullscreen");
  EXPECT_EQ(full_screen.keys[1], "F11");
}

}  // namespace
