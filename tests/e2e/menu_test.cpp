// The default menu and its keys: the window's own items work whatever the
// page does, the editing keys reach the page first, and the About dialog.
#include "harness/app_test.hpp"
#include "harness/desktop.hpp"

namespace e2e {
namespace {

class Menu : public AppTest {
 protected:
  // Keys to the focused window as they are, without moving the focus first.
  void press(const std::string& keys) { xdotool(display(), {"key", "--clearmodifiers", keys}); }
  // Through the menu bar by keyboard: F10 opens the first menu. Each menu
  // opens in a window of its own, so the keys go at a user's pace.
  void through_menu(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      press(key);
      std::this_thread::sleep_for(300ms);
    }
  }
};

// A page that cancels every key it sees and says so.
const char* const kKeyCancellingPage = R"(
  <script>
    addEventListener('keydown', e => { e.preventDefault(); report('cancelled', e.key); }, true);
    report('loaded', 'ja');
  </script>)";

class WindowKeys : public Menu, public ::testing::WithParamInterface<const char*> {};

TEST_P(WindowKeys, EndTheAppWithStatusZeroWhateverThePageDoes) {
  server().page("/", html_page("", kKeyCancellingPage));
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("loaded")) << app->output();
  app->key("x");
  ASSERT_EQ(server().wait_report("cancelled"), "x");  // the page has the keys

  app->key(GetParam());
  EXPECT_EQ(app->wait_exit(10s), 0) << app->output();
}

INSTANTIATE_TEST_SUITE_P(QuitAndCloseWindow, WindowKeys, ::testing::Values("ctrl+q", "ctrl+w"));

TEST_F(Menu, FullScreenMinimizeAndZoomAskTheDesktopWhateverThePageDoes) {
  server().page("/", html_page("", kKeyCancellingPage));
  WindowManagerRequests requests(display());
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("loaded")) << app->output();
  const auto window = app->wait_window();
  ASSERT_TRUE(window);

  app->key("F11");
  app->key("ctrl+super+f");
  app->key("ctrl+m");
  EXPECT_TRUE(eventually([&] { return requests.of(*window).size() >= 3; }, 10s));
  EXPECT_EQ(requests.of(*window), (std::vector<std::string>{"fullscreen", "fullscreen", "minimize"}));

  // Window > Zoom, which has no key: the menu bar by keyboard.
  through_menu({"F10", "Right", "Right", "Right", "Right", "Down", "Return"});
  EXPECT_TRUE(eventually([&] { return requests.of(*window).size() >= 4; }, 10s));
  EXPECT_EQ(requests.of(*window).back(), "maximize");
}

// Reports every key the page sees as "Control+<key>", the field's value after
// each change, and the field's selection after each key.
const char* const kEditingPage = R"(
  <p id=text>Kopieer mij</p>
  <input id=field>
  <script>
    const field = document.getElementById('field');
    const modifiers = ['Control', 'Shift', 'Alt', 'Meta'];
    document.addEventListener('keydown', e => {
      if (!modifiers.includes(e.key)) report('keydown', (e.ctrlKey ? 'Control+' : '') + e.key);
    });
    document.addEventListener('keyup', e => {
      if (!modifiers.includes(e.key)) report('selection', field.selectionStart + '-' + field.selectionEnd);
    });
    field.addEventListener('input', () => report('value', field.value));
    field.addEventListener('focus', () => report('focused', 'ja'));
    window.getSelection().selectAllChildren(document.getElementById('text'));
    locate('field', field);
  </script>)";

TEST_F(Menu, EditingKeysReachThePageAndEditIt) {
  server().page("/", html_page("", kEditingPage));
  auto app = start_app();
  const auto field = server().wait_report("field");
  ASSERT_TRUE(field) << app->output();

  app->key("ctrl+c");
  EXPECT_EQ(server().wait_report("keydown"), "Control+c");
  EXPECT_TRUE(eventually([&] { return clipboard_text(display()) == "Kopieer mij"; }, 10s))
      << clipboard_text(display()).value_or("(nothing)");

  app->click(*field);
  ASSERT_TRUE(server().wait_report("focused"));
  app->key("ctrl+v");
  EXPECT_EQ(server().wait_report("keydown"), "Control+v");
  EXPECT_EQ(server().wait_report("value"), "Kopieer mij");

  app->key("ctrl+a");
  EXPECT_EQ(server().wait_report("keydown"), "Control+a");
  EXPECT_TRUE(eventually([&] {
    const auto selections = server().reports("selection");
    return !selections.empty() && selections.back() == "0-11";
  }))
      << ::testing::PrintToString(server().reports("selection"));

  app->key("ctrl+z");
  EXPECT_EQ(server().wait_report("keydown"), "Control+z");
  EXPECT_EQ(server().wait_report("value"), "");
}

TEST_F(Menu, AnEditingKeyThePageCancelsIsNotTakenUpByTheMenu) {
  server().page("/", html_page("", R"(
    <input id=field value="niet alles">
    <script>
      const field = document.getElementById('field');
      addEventListener('keydown', e => { if (e.ctrlKey && e.key === 'a') e.preventDefault(); });
      addEventListener('keyup', e => {
        if (e.key === 'a' || e.key === 'Escape') report('selection', field.selectionStart + '-' + field.selectionEnd);
      });
      field.addEventListener('focus', () => report('focused', 'ja'));
      locate('field', field);
    </script>)"));
  auto app = start_app();
  const auto field = server().wait_report("field");
  ASSERT_TRUE(field) << app->output();
  app->click(*field);
  ASSERT_TRUE(server().wait_report("focused"));

  app->key("Escape");
  const auto before = server().wait_report("selection");
  ASSERT_TRUE(before);
  ASSERT_NE(before, "0-10");

  app->key("ctrl+a");
  EXPECT_EQ(server().wait_report("selection"), before);
  // Edit > Select All from the menu acts on the field, and the focus comes
  // back to the page afterwards.
  through_menu({"F10", "Right", "Right", "Down", "Down", "Down", "Down", "Down", "Return"});
  app->key("Escape");
  EXPECT_EQ(server().wait_report("selection"), "0-10");
}

TEST_F(Menu, AboutShowsTheNameAndTheVersion) {
  server().page("/", html_page("", "<script>report('loaded', 'ja')</script>"));
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("loaded")) << app->output();

  app->key("F10");
  through_menu({"Return"});  // the first item of the first menu: About Brisvelde
  std::optional<unsigned long> about;
  ASSERT_TRUE(eventually([&] {
    for (unsigned long w : app->windows()) {
      if (x11().title(w) == "About Brisvelde") about = w;
    }
    return about.has_value();
  })) << app->output();

  // The dialog's texts, copied the way a user can: focus starts on the name,
  // and Tab moves on to the version.
  xdotool(display(), {"windowfocus", "--sync", std::to_string(*about)});
  press("ctrl+c");
  EXPECT_TRUE(eventually([&] { return clipboard_text(display()) == "Brisvelde"; }, 10s))
      << clipboard_text(display()).value_or("(nothing)");
  press("Tab");
  press("ctrl+c");
  EXPECT_TRUE(eventually([&] { return clipboard_text(display()) == "1.0.0"; }, 10s))
      << clipboard_text(display()).value_or("(nothing)");
}

}  // namespace
}  // namespace e2e
