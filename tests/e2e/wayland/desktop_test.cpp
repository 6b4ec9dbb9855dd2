// The desktop around the app on Wayland: a dark desktop's colour scheme
// (a settings portal of the test's own) reaches the page and follows a
// change, and a misspelt Dutch word in a text field is offered the right
// one in the field's context menu, and chosen there with Return.
#include <sstream>
#include <string>
#include <thread>

#include "harness/settings_portal.hpp"
#include "harness/spelling_dictionary.hpp"
#include "harness/wayland_test.hpp"

namespace e2e {
namespace {

class WaylandDesktop : public WaylandTest {};

TEST_F(WaylandDesktop, ADarkDesktopReachesThePageAndItsChangeToLightFollows) {
  SettingsPortal portal(bus_address(), scratch() / "portal", "1", "2");
  ASSERT_TRUE(portal.ready()) << portal.log();
  server().page("/", html_page("", "<script>const q = matchMedia('(prefers-color-scheme: dark)');"
                                   "report('wl-scheme', 'load ' + (q.matches ? 'dark' : 'light'));"
                                   "q.addEventListener('change', e => report('wl-scheme', 'change ' +"
                                   " (e.matches ? 'dark' : 'light')));</script>"));
  const auto last = [&] {
    const auto seen = server().reports("wl-scheme");
    return seen.empty() ? std::string() : seen.back();
  };
  auto app = start_app();
  ASSERT_TRUE(app->wait_window()) << app->output() << sway().log();
  EXPECT_TRUE(eventually([&] { return last().ends_with(" dark"); }, 30s)) << last() << "\n" << app->output();
  ASSERT_TRUE(portal.change()) << portal.log();
  EXPECT_TRUE(eventually([&] { return last() == "change light"; }, 20s)) << last() << "\n" << app->output();
  app->close_window();
  EXPECT_EQ(app->wait_exit(), 0) << app->output();
}

TEST_F(WaylandDesktop, AMisspeltDutchWordIsOfferedTheRightOneInTheFieldsMenu) {
  install_spelling_dictionary(scratch() / "desktop/share-0", "nl", {"brisveldeplein", "vandaag"});
  server().page("/", html_page("<style>textarea { font: 32px monospace; width: 700px; height: 90px; padding: 8px; }</style>",
                               "<textarea id=veld spellcheck=true></textarea><script>"
                               "const veld = document.getElementById('veld');"
                               "veld.focus();"
                               "veld.addEventListener('input', () => report('wl-value', veld.value));"
                               "const r = veld.getBoundingClientRect();"
                               "report('wl-field', Math.round(r.left + 50) + ' ' + Math.round(r.top + 30) + ' ' +"
                               " innerHeight);</script>"));
  const auto value_is = [&](const std::string& expected) {
    const auto values = server().reports("wl-value");
    return !values.empty() && values.back() == expected;
  };
  auto app = start_app({{"LANGUAGE", ""}, {"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", ""}, {"LANG", ""}});
  const auto field = server().wait_report("wl-field", 30s);
  ASSERT_TRUE(field) << app->output();
  ASSERT_TRUE(app->wait_window()) << app->output() << sway().log();

  app->keys({"brisvledeplein "});
  ASSERT_TRUE(eventually([&] { return value_is("brisvledeplein "); }))
      << ::testing::PrintToString(server().reports("wl-value")) << app->output();
  app->click(*field, 3);
  ASSERT_TRUE(eventually([&] { return app->output().find("context menu: ") != std::string::npos; }))
      << app->output();
  // The menu opens under the pointer with its first entry, the first
  // suggestion, just below: the pointer rests on it, and Return chooses it.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int x = 0, y = 0, view_height = 0;
  std::istringstream(*field) >> x >> y >> view_height;
  const auto window = app->wait_window();
  ASSERT_TRUE(window);
  sway().pointer().move(window->rect.x + x + 60, window->rect.y + window->rect.height - view_height + y + 22);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  app->keys({"-k", "Return"});
  EXPECT_TRUE(eventually([&] { return value_is("brisveldeplein "); })) << app->output();
  const std::string output = app->output();
  EXPECT_EQ(output.find("LEARN_SPELLING"), std::string::npos) << output;
  EXPECT_EQ(output.find("IGNORE_SPELLING"), std::string::npos) << output;
  app->close_window();
  EXPECT_EQ(app->wait_exit(), 0) << app->output();
}

}  // namespace
}  // namespace e2e
