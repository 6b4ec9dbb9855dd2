// A window left alone lets the engine drop the pages it keeps for going
// back: going back after a quiet spell loads the page again, where a quick
// return restores it from memory as it was.
#include <string>

#include "harness/app_test.hpp"

namespace e2e {
namespace {

using QuietRelease = AppTest;

TEST_F(QuietRelease, AfterAQuietSpellGoingBackLoadsThePageAgainInsteadOfRestoringIt) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string restored;  // the page's pageshow event's `persisted` on the way back
  };
  const Case cases[] = {
      // The program's own wait, minutes: the way back is the quick one.
      {{}, "true"},
      // One second of quiet, then four on the next page without a press.
      {{{"BRISVELDE_TEST_QUIET_SECONDS", "1"}}, "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.restored);
    const std::size_t earlier = server().reports("shown").size();
    // The first page moves on once; the next goes back after a while, by
    // itself, so that nothing in the window counts as the user's.
    // Pages the engine may keep: the server's answers are otherwise no-store.
    const auto keepable = [](std::string html) {
      return [html = std::move(html)](const Request&) {
        return Response{200, "text/html; charset=utf-8", html, {{"Cache-Control", "private, max-age=600"}}};
      };
    };
    server().route("/", keepable(html_page("", "<script>"
                                               "addEventListener('pageshow', e => report('shown', String(e.persisted)));"
                                               "if (!sessionStorage.getItem('gone')) {"
                                               "  sessionStorage.setItem('gone', '1');"
                                               "  setTimeout(() => location.href = '/next', 300);"
                                               "}</script>")));
    server().route("/next", keepable(html_page("", "<script>report('next', 'shown');"
                                                   "setTimeout(() => history.back(), 4000);</script>")));
    auto app = start_app({.env = c.env});
    ASSERT_TRUE(server().wait_report("next", 30s)) << app->output();
    ASSERT_TRUE(eventually([&] { return server().reports("shown").size() >= earlier + 2; }, 30s))
        << ::testing::PrintToString(server().reports("shown")) << app->output();
    const auto shown = server().reports("shown");
    EXPECT_EQ(shown[earlier], "false");
    EXPECT_EQ(shown[earlier + 1], c.restored) << app->output();
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0) << app->output();
  }
}

}  // namespace
}  // namespace e2e
