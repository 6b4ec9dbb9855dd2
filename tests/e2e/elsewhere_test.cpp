// A refused navigation that leaves the window with no page of its own: the
// app's elsewhere page stands in, and nothing is handed off until the user
// asks for it there.
#include <thread>

#include "harness/app_test.hpp"
#include "harness/shell_pages.hpp"

namespace e2e {
namespace {

class Elsewhere : public AppTest {
 protected:
  // The same test server under another host name is another site.
  static std::string elders(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(server().port()) + path;
  }
  static Response redirect_to(const std::string& target) {
    return Response{302, "text/plain", "", {{"Location", target}}};
  }
};

TEST_F(Elsewhere, AHomeAddressThatRedirectsElsewhereShowsTheAppsPageAndHandsOffOnlyOnTheUsersClick) {
  const std::string target = elders("/elders/doel?x=1");
  server().route("/", [target](const Request&) { return redirect_to(target); });
  auto app = start_app();
  ASSERT_TRUE(app->wait_window()) << app->output();
  ASSERT_TRUE(eventually([&] { return server().was_requested("/"); }, 30s)) << app->output();

  // Seen: about a second after the redirect on the loaded 2-core machine. The
  // bound only tells "shown" from "blank for ever"; the time is recorded.
  const auto redirected = std::chrono::steady_clock::now();
  std::optional<Rect> button;
  EXPECT_TRUE(eventually([&] { return (button = shell_page_button(display())).has_value(); }, 15s))
      << "no page of the app's after the redirect";
  RecordProperty("elsewhere_page_ms", std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                         std::chrono::steady_clock::now() - redirected)
                                                         .count()));
  screenshot("elsewhere-page");
  ASSERT_TRUE(button);
  std::this_thread::sleep_for(2s);
  EXPECT_TRUE(app->launches().empty()) << "handed off by itself";
  EXPECT_FALSE(server().was_requested("/elders/doel"));

  // "Openen in de browser": exactly the redirect's target, once.
  click_from_outside(display(), *button);
  EXPECT_TRUE(eventually([&] { return !app->launches().empty(); }, 10s));
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(app->launches(), std::vector<std::string>{"open " + target});
  EXPECT_FALSE(server().was_requested("/elders/doel"));

  // "Opnieuw proberen": the home address again, which now stays.
  server().page("/", html_page("", "<script>report('elsewhere-home', location.href)</script>"));
  const auto retry = outlined_button_near(display(), *button);
  ASSERT_TRUE(retry) << "no second button";
  click_from_outside(display(), *retry);
  EXPECT_EQ(server().wait_report("elsewhere-home", 30s), server().origin() + "/");
  EXPECT_TRUE(eventually([&] { return !shell_page_button(display()); }, 10s));
  EXPECT_EQ(app->launches().size(), 1u);
}

// A redirect elsewhere from a page of the site that the user clicked into
// is handed off as that click's one hand-off, and the page stays.
TEST_F(Elsewhere, ARedirectOfTheUsersClickIsHandedOffAndThePageStays) {
  server().page("/", html_page("<style>a{position:fixed;left:0;top:0;width:400px;height:300px;display:block}</style>",
                               "<a id=l href=/verhuisd>verder</a><script>report('stay-load', 'x');"
                               "setInterval(() => {}, 20); locate('stay-where', document.getElementById('l'));"
                               "addEventListener('keydown', (e) => report('stay-key', e.key));</script>"));
  server().route("/verhuisd", [](const Request&) { return Response{302, "text/plain", "", {{"Location", elders("/elders/verhuisd")}}}; });
  auto app = start_app();
  const auto where = server().wait_report("stay-where", 30s);
  ASSERT_TRUE(where) << app->output();
  app->click(*where);
  EXPECT_TRUE(eventually([&] { return !app->launches().empty(); }, 20s));
  EXPECT_EQ(app->launches(), std::vector<std::string>{"open " + elders("/elders/verhuisd")});
  EXPECT_FALSE(shell_page_button(display())) << "the site's page gave way";
  app->key("k");
  EXPECT_EQ(server().wait_report("stay-key", 30s), "k");
  EXPECT_TRUE(server().reports("stay-load").size() == 1u);
}

}  // namespace
}  // namespace e2e
