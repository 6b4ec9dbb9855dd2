// The app by keyboard alone on Wayland: Tab reaches the page's first link
// with its focus shown, and Enter follows it on the site or hands it off,
// with the compositor's token, as a click does.
#include <string>
#include <vector>

#include "harness/wayland_test.hpp"

namespace e2e {
namespace {

class WaylandKeyboard : public WaylandTest {
 protected:
  // The test server itself, addressed by IP, so a request the app wrongly made would show up in
  // its record.
  static std::string elders(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(server().port()) + path;
  }
};

TEST_F(WaylandKeyboard, TabAndEnterFollowThePagesFirstLinkOrHandItOff) {
  struct Case {
    std::string key;
    std::string href;
    bool handed_off;
  };
  // Each case has its own key as the prefix of its reports, so a report left from the first cannot
  // answer a wait in the second.
  const Case cases[] = {{"wl-site", "/volgende", false}, {"wl-elsewhere", elders("/elders/pagina?x=1"), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The token is drawn anew at each load, so the same token later means the same document. The
    // focus report joins the element's id and whether it matches :focus-visible, hence "first
    // true" below.
    server().page("/", html_page("<style>a { display: block; margin: 20px; padding: 20px; }</style>",
                                 "<h1>Start</h1><a id=first href=\"" + c.href + "\">Eerste</a><a href=\"/tweede\">Tweede</a>"
                                 "<script>const token = String(Math.random()).slice(2);"
                                 "addEventListener('focusin', e => report('" + c.key + "-focus', e.target.id + ' ' +"
                                 " e.target.matches(':focus-visible')));"
                                 "addEventListener('keydown', e => { if (e.key === 'k') report('" + c.key + "-alive', token); });"
                                 "report('" + c.key + "-ready', token);</script>"));
    server().page("/volgende", html_page("", "<script>report('" + c.key + "-arrived', location.pathname)</script>"));
    auto app = start_app();
    // This report is the script's last statement, so the focus and key listeners are in place
    // before Tab is pressed.
    const auto token = server().wait_report(c.key + "-ready", 30s);
    ASSERT_TRUE(token) << app->output();
    ASSERT_TRUE(app->wait_window()) << app->output() << sway().log();

    app->keys({"-k", "Tab"});
    // Waiting for the focus here also keeps Return from being pressed before the link has it.
    EXPECT_EQ(server().wait_report(c.key + "-focus", 30s), "first true");
    app->keys({"-k", "Return"});
    if (c.handed_off) {
      EXPECT_TRUE(eventually([&] { return !app->launches().empty(); }, 20s)) << app->output();
      // The whole list is compared, so a second launch of the same link, if already logged, fails
      // too.
      EXPECT_EQ(app->launches(), std::vector<std::string>{"open " + c.href});
      const auto tokens = app->launch_tokens();
      ASSERT_EQ(tokens.size(), 1u);
      // The prefix alone would also match a line with both values empty, which the second
      // condition rules out.
      EXPECT_TRUE(tokens[0].starts_with("XDG_ACTIVATION_TOKEN=") && tokens[0] != "XDG_ACTIVATION_TOKEN= DESKTOP_STARTUP_ID=")
          << tokens[0];
      // The page stays, and still has the keys.
      app->keys({"k"});
      EXPECT_EQ(server().wait_report(c.key + "-alive", 30s), token);
    } else {
      EXPECT_EQ(server().wait_report(c.key + "-arrived", 30s), "/volgende") << app->output();
      EXPECT_TRUE(app->launches().empty());
    }
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0) << app->output();
  }
  // Checked after both cases: the off-site address went to the launcher and was not also loaded by
  // the app.
  EXPECT_FALSE(server().was_requested("/elders/pagina"));
}

}  // namespace
}  // namespace e2e
