// The desktop's colour scheme in the app: what a settings portal of the
// test's own states reaches the pages' prefers-color-scheme at start and
// while the app runs, the app's own pages and the window follow it, and
// without a portal that answers the app starts as before, light.
#include <chrono>
#include <optional>
#include <string>

#include "harness/app_test.hpp"
#include "harness/screen.hpp"
#include "harness/settings_portal.hpp"

namespace e2e {
namespace {

// The page reports its colour scheme when it loads ("load dark") and at
// every change of the media query ("change light").
std::string scheme_page() {
  return html_page("", "<p>Kleuren</p><script>const q = matchMedia('(prefers-color-scheme: dark)');"
                       "report('scheme', 'load ' + (q.matches ? 'dark' : 'light'));"
                       "q.addEventListener('change', e => report('scheme', 'change ' + (e.matches ? 'dark' : 'light')));"
                       "</script>");
}

bool is_dark(Rgb c) { return c.r + c.g + c.b < 3 * 90; }
bool is_light(Rgb c) { return c.r + c.g + c.b > 3 * 200; }

std::string describe(Rgb c) {
  return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Test names stay short: the web process's bus proxy puts its socket in the
// test's folder, whose path has room for no more.
class DesktopStyle : public AppTest {
 protected:
  std::string last_scheme() {
    const auto seen = server().reports("scheme");
    return seen.empty() ? "" : seen.back();
  }
};

TEST_F(DesktopStyle, ADarkDesktopReachesPagesAndFollowsAChange) {
  SessionBus bus(scratch() / "bus");
  ASSERT_FALSE(bus.address().empty()) << bus.log();
  SettingsPortal portal(bus.address(), scratch() / "portal", "1", "2");
  ASSERT_TRUE(portal.ready()) << portal.log();
  server().page("/", scheme_page());
  auto app = start_app({.env = {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}});
  ASSERT_TRUE(app->wait_window()) << app->output();
  EXPECT_TRUE(eventually([&] { return last_scheme().ends_with(" dark"); }, 30s))
      << "the page saw " << last_scheme() << "\n" << app->output() << portal.log();

  ASSERT_TRUE(portal.change()) << portal.log();
  EXPECT_TRUE(eventually([&] { return last_scheme() == "change light"; }, 20s))
      << "the page saw " << last_scheme() << "\n" << app->output();
  app->close_window();
  EXPECT_EQ(app->wait_exit(), 0) << app->output();
}

TEST_F(DesktopStyle, WithoutAPortalAnswerPagesAreLight) {
  struct Case {
    std::string name;
    bool bus;
    std::string portal;  // the fixture's answer; empty: no portal on the bus
  };
  const Case cases[] = {
      {"no session bus", false, ""},
      {"a bus without a portal", true, ""},
      {"a portal answering garbage", true, "garbage"},
      {"a portal that never answers", true, "silent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SessionBus> bus;
    std::optional<SettingsPortal> portal;
    if (c.bus) {
      bus.emplace(scratch() / ("bus-" + std::to_string(&c - cases)));
      ASSERT_FALSE(bus->address().empty()) << bus->log();
    }
    if (!c.portal.empty()) {
      portal.emplace(bus->address(), scratch() / ("portal-" + std::to_string(&c - cases)), c.portal);
      ASSERT_TRUE(portal->ready()) << portal->log();
    }
    server().page("/", scheme_page());
    const auto started = std::chrono::steady_clock::now();
    auto app = start_app({.env = {{"DBUS_SESSION_BUS_ADDRESS", bus ? bus->address() : ""}}});
    const auto seen = server().wait_report("scheme", 30s);
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(app->wait_window()) << app->output();
    EXPECT_EQ(seen, "load light") << app->output();
    // The app asks a portal for at most ten seconds, but never waits for it.
    EXPECT_LT(took, 9s) << app->output();
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0) << app->output();
    EXPECT_EQ(server().reports("scheme").back(), "load light") << "the scheme changed after the page loaded";
  }
}

TEST_F(DesktopStyle, TheOfflinePageAndTheWindowFollowTheDesktop) {
  struct Case {
    std::string scheme;
    bool dark;
  };
  for (const Case& c : {Case{"1", true}, Case{"2", false}}) {
    SCOPED_TRACE("color-scheme " + c.scheme);
    SessionBus bus(scratch() / ("bus-" + c.scheme));
    ASSERT_FALSE(bus.address().empty()) << bus.log();
    SettingsPortal portal(bus.address(), scratch() / ("portal-" + c.scheme), c.scheme);
    ASSERT_TRUE(portal.ready()) << portal.log();
    ServerDown down(server());
    auto app = start_app({.env = {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}}});
    const auto window = app->wait_window();
    ASSERT_TRUE(window) << app->output();
    // The offline page is the one with the plum button; its background
    // fills the view around the card, and the menu bar the window's top.
    Rgb page{}, menu_bar{};
    const bool shown = eventually(
        [&] {
          const Image screen = capture_screen(display());
          if (!screen.solid_area(rgb("#73205F"), 60)) return false;
          const Geometry g = x11().geometry(*window);
          page = screen.at(g.x + 8, g.y + g.height - 8);
          menu_bar = screen.at(g.x + g.width - 8, g.y + 8);
          return c.dark ? is_dark(page) && is_dark(menu_bar) : is_light(page) && is_light(menu_bar);
        },
        30s);
    screenshot("offline-" + c.scheme);
    EXPECT_TRUE(shown) << "page " << describe(page) << ", menu bar " << describe(menu_bar) << "\n" << app->output();
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0) << app->output();
  }
}

}  // namespace
}  // namespace e2e
