// What a screen reader gets of the app through AT-SPI, on an accessibility
// bus of each test's own: the window and its menus, the About dialog, and,
// where GTK takes the page's tree into the window's (GTK 4.14 and later),
// the site's page and the app's own pages. With an older GTK the web view is
// an empty filler; a test holds that fact, so that docs/accessibility.md is
// corrected when it stops being one. Each test says by its name and its
// skip message which GTK it is for.
#include "harness/accessibility.hpp"
#include "harness/desktop.hpp"
#include "harness/own_page_test.hpp"

namespace e2e {
namespace {

std::string no_page_tree() {
  return "GTK " + gtk_version() +
         " cannot take the page's accessible tree into the window's (GTK 4.14 can); see docs/accessibility.md";
}

std::string page_tree() {
  return "GTK " + gtk_version() + " takes the page's accessible tree into the window's; the page's own tests check it";
}

class Accessibility : public OwnPageTest {
 protected:
  void SetUp() override {
    OwnPageTest::SetUp();
    m_bus = std::make_unique<AccessibilityBus>();
  }
  void TearDown() override {
    m_bus.reset();
    OwnPageTest::TearDown();
  }

  // The app, exposed on this test's accessibility bus.
  std::unique_ptr<AppInstance> start_exposed() { return start_app({.env = m_bus->app_env()}); }
  std::unique_ptr<AppInstance> start_exposed_on(const OwnPage& page) {
    return start_on(page, {.env = m_bus->app_env()});
  }

  // Reads the app's tree until `ready` holds for it; the last tree read.
  template <typename Ready>
  AccessibleTree wait_tree(AppInstance& app, Ready ready, std::chrono::milliseconds timeout = 30s) {
    AccessibleTree last;
    eventually(
        [&] {
          if (auto tree = m_bus->tree(app.pid())) last = std::move(*tree);
          return ready(last);
        },
        timeout);
    return last;
  }

  // The main window's object: the top-level one named "Brisvelde".
  static const Accessible* main_window(const AccessibleTree& tree) {
    for (const auto& object : tree.objects()) {
      if (object.depth == 1 && object.name == "Brisvelde") return &object;
    }
    return nullptr;
  }

  static std::vector<std::string> names(const std::vector<const Accessible*>& objects) {
    std::vector<std::string> out;
    for (const auto* object : objects) out.push_back(object->name);
    return out;
  }

  void focus_window(AppInstance& app) {
    if (const auto window = app.wait_window()) xdotool(display(), {"windowfocus", "--sync", std::to_string(*window)});
  }
  void press(const std::string& keys) { xdotool(display(), {"key", "--clearmodifiers", keys}); }

  std::unique_ptr<AccessibilityBus> m_bus;
};

const std::vector<std::string> kMenus = {"Brisvelde", "File", "Edit", "View", "Window", "Help"};

TEST_F(Accessibility, TheWindowAndItsMenusHaveTheirNames) {
  server().page("/", html_page("", "<script>report('menus-loaded', 'ja')</script>"));
  auto app = start_exposed();
  ASSERT_TRUE(server().wait_report("menus-loaded")) << app->output();
  const auto menu_items = [](const AccessibleTree& tree) {
    const Accessible* bar = tree.find("menu bar");
    return bar ? tree.children(*bar) : std::vector<const Accessible*>{};
  };
  auto tree = wait_tree(*app, [&](const AccessibleTree& t) { return names(menu_items(t)) == kMenus; });
  const Accessible* window = main_window(tree);
  ASSERT_TRUE(window) << tree.describe() << m_bus->log();
  EXPECT_EQ(window->role, "frame");
  const Accessible* bar = tree.find("menu bar");
  ASSERT_TRUE(bar) << tree.describe();
  EXPECT_TRUE(tree.within(*bar, *window));
  EXPECT_EQ(names(menu_items(tree)), kMenus) << tree.describe();
  for (const auto* item : menu_items(tree)) EXPECT_EQ(item->role, "menu item") << item->name;

  // F10 opens the first menu, with the focus on its first item.
  focus_window(*app);
  press("F10");
  tree = wait_tree(*app, [](const AccessibleTree& t) {
    const Accessible* open = t.find("menu bar");
    return open && t.all("menu item", open).size() == kMenus.size() + 2;
  });
  const Accessible* open_bar = tree.find("menu bar");
  ASSERT_TRUE(open_bar) << tree.describe();
  const auto items = tree.all("menu item", open_bar);
  ASSERT_EQ(items.size(), kMenus.size() + 2) << tree.describe();
  // In tree order: the first menu's title, its two items, then the other titles.
  const std::vector<const Accessible*> opened = {items[1], items[2]};
  ASSERT_TRUE(tree.focused()) << tree.describe();
  EXPECT_EQ(tree.focused(), opened[0]) << tree.describe();
  // GTK 4.14 and later label a menu's items by an object that has no name
  // (measured with GTK 4.18; docs/accessibility.md): only the menu bar's own
  // items are read there.
  if (gtk_plugs_page_tree()) {
    RecordProperty("open_menu_item_names", "not read with GTK " + gtk_version());
    GTEST_SKIP() << "GTK " << gtk_version() << " gives the open menu's items no names; the menu bar's items were checked";
  }
  EXPECT_EQ(names(opened), (std::vector<std::string>{"About Brisvelde", "Quit Brisvelde"})) << tree.describe();
}

TEST_F(Accessibility, TheAboutDialogReadsTheNameAndTheVersion) {
  server().page("/", html_page("", "<script>report('about-loaded', 'ja')</script>"));
  auto app = start_exposed();
  ASSERT_TRUE(server().wait_report("about-loaded")) << app->output();
  focus_window(*app);
  press("F10");
  // The menu opens in a window of its own; Return goes to its first item
  // once the focus is there.
  const auto on_item = [](const AccessibleTree& t) {
    const Accessible* focus = t.focused();
    return focus && focus->role == "menu item";
  };
  ASSERT_TRUE(on_item(wait_tree(*app, on_item))) << "the menu did not open";
  press("Return");
  const auto dialog_of = [](const AccessibleTree& t) -> const Accessible* {
    for (const auto& object : t.objects()) {
      if (object.depth == 1 && object.name == "About Brisvelde") return &object;
    }
    return nullptr;
  };
  const auto tree = wait_tree(*app, [&](const AccessibleTree& t) {
    const Accessible* dialog = dialog_of(t);
    return dialog && !t.all("label", dialog).empty();
  });
  const Accessible* dialog = dialog_of(tree);
  ASSERT_TRUE(dialog) << tree.describe();
  EXPECT_TRUE(dialog->role == "frame" || dialog->role == "dialog") << dialog->role;
  const auto labels = names(tree.all("label", dialog));
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Brisvelde"), labels.end()) << tree.describe();
  EXPECT_NE(std::find(labels.begin(), labels.end(), "1.0.0"), labels.end()) << tree.describe();
}

// The site's page in the window's tree: the document, a heading's text, a
// link's name, and a text field's name from its label.
TEST_F(Accessibility, TheSitesPageIsInTheWindowsTree) {
  if (!gtk_plugs_page_tree()) GTEST_SKIP() << no_page_tree();
  server().page("/", html_page("<title>Schoolpagina</title>",
                               "<main><h1>Welkom op de school</h1><p>Alles voor ouders.</p>"
                               "<a href=\"/rooster\">Rooster van deze week</a>"
                               "<form><label for=naam>Naam van je kind</label> <input id=naam></form></main>"
                               "<script>report('site-loaded', 'ja')</script>"));
  auto app = start_exposed();
  ASSERT_TRUE(server().wait_report("site-loaded")) << app->output();
  const auto tree = wait_tree(*app, [](const AccessibleTree& t) { return t.find("entry") != nullptr; });
  const Accessible* window = main_window(tree);
  const Accessible* document = tree.find("document web");
  ASSERT_TRUE(window && document) << tree.describe() << m_bus->log();
  EXPECT_TRUE(tree.within(*document, *window)) << tree.describe();
  const auto in_document = [&](std::string_view role) { return names(tree.all(role, document)); };
  EXPECT_EQ(in_document("heading"), std::vector<std::string>{"Welkom op de school"}) << tree.describe();
  EXPECT_EQ(in_document("link"), std::vector<std::string>{"Rooster van deze week"}) << tree.describe();
  EXPECT_EQ(in_document("entry"), std::vector<std::string>{"Naam van je kind"}) << tree.describe();
}

// What GTK before 4.14 gives of the page: nothing. The web view is an empty
// filler, and the page's text appears nowhere in the app's tree.
TEST_F(Accessibility, BeforeGtk414TheWebViewIsAnEmptyFiller) {
  if (gtk_plugs_page_tree()) GTEST_SKIP() << page_tree();
  server().page("/", html_page("", "<h1>Welkom op de school</h1><a href=\"/rooster\">Rooster</a>"
                                   "<script>report('filler-loaded', 'ja')</script>"));
  auto app = start_exposed();
  ASSERT_TRUE(server().wait_report("filler-loaded")) << app->output();
  const auto tree = wait_tree(
      *app, [](const AccessibleTree& t) { return t.find("heading") != nullptr || t.find("document web") != nullptr; },
      10s);
  const Accessible* window = main_window(tree);
  ASSERT_TRUE(window) << tree.describe() << m_bus->log();
  const Accessible* view = tree.find("filler", "WebKitWebView");
  ASSERT_TRUE(view) << tree.describe();
  EXPECT_TRUE(tree.within(*view, *window));
  EXPECT_TRUE(tree.children(*view).empty()) << tree.describe();
  EXPECT_FALSE(tree.find("document web")) << tree.describe();
  EXPECT_FALSE(tree.find("heading")) << tree.describe();
  RecordProperty("gtk", gtk_version());
}

// Each of the app's own pages: a Dutch document with its heading, and each
// action a named link that Tab reaches in order.
TEST_F(Accessibility, TheAppsOwnPagesAreDutchWithAHeadingAndNamedActionsReachedWithTab) {
  if (!gtk_plugs_page_tree()) GTEST_SKIP() << no_page_tree();
  for (const OwnPage& page : own_pages()) {
    SCOPED_TRACE(page.name);
    auto app = start_exposed_on(page);
    const auto tree = wait_tree(*app, [&](const AccessibleTree& t) { return t.find("heading", page.heading) != nullptr; });
    const Accessible* document = tree.find("document web");
    ASSERT_TRUE(document) << tree.describe();
    EXPECT_EQ(names(tree.all("heading", document)), std::vector<std::string>{page.heading}) << tree.describe();
    EXPECT_EQ(names(tree.all("link", document)), page.actions) << tree.describe();
    // The page's language, as WebKit gives it: on each element of the
    // document (the document object itself carries none).
    for (const std::string_view role : {"heading", "link"}) {
      for (const Accessible* object : tree.all(role, document)) {
        EXPECT_EQ(object->locale, "nl") << object->role << " \"" << object->name << "\"";
      }
    }

    focus_window(*app);
    for (const std::string& action : page.actions) {
      press("Tab");
      const auto focused = wait_tree(*app, [&](const AccessibleTree& t) {
        const Accessible* focus = t.focused();
        return focus && focus->role == "link" && focus->name == action;
      });
      EXPECT_TRUE(focused.focused() && focused.focused()->name == action)
          << "Tab did not reach \"" << action << "\"\n"
          << focused.describe();
    }
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0);
  }
}

}  // namespace
}  // namespace e2e
