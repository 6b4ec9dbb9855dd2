// A page whose web process ends or hangs: the window reloads it once by
// itself, and shows the app's error page when that does not help; the
// window, its menu and its keys stay usable throughout.
#include <signal.h>

#include <filesystem>
#include <thread>

#include "harness/app_test.hpp"
#include "harness/processes.hpp"
#include "harness/shell_pages.hpp"

namespace e2e {
namespace {

class Recovery : public AppTest {
 protected:
  static std::vector<pid_t> web_processes(AppInstance& app) { return web_content_processes(app.pid()); }

  static void kill_web_processes(AppInstance& app) {
    const auto pids = web_processes(app);
    ASSERT_FALSE(pids.empty()) << "no web process to end";
    for (const pid_t pid : pids) kill(pid, SIGKILL);
  }

  static bool gone(const std::vector<pid_t>& pids) {
    for (const pid_t pid : pids) {
      if (std::filesystem::exists("/proc/" + std::to_string(pid))) return false;
    }
    return true;
  }
};

// Each load of the page reports under "crash-load"; the test ends its web
// process twice.
TEST_F(Recovery, AnEndedWebProcessReloadsOnceThenTheErrorPageBringsThePageBack) {
  server().page("/", html_page("", "<p>Pagina</p><script>report('crash-load', location.pathname)</script>"));
  auto app = start_app();
  ASSERT_EQ(server().wait_report("crash-load", 30s), "/") << app->output();

  // Seen: well within 5 s. The bound only tells a reload from none; the
  // time is recorded.
  const auto ended = std::chrono::steady_clock::now();
  kill_web_processes(*app);
  EXPECT_EQ(server().wait_report("crash-load", 15s), "/") << "no reload by itself after the first end";
  RecordProperty("reload_after_end_ms", std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                           std::chrono::steady_clock::now() - ended)
                                                           .count()));

  kill_web_processes(*app);
  std::optional<Rect> button;
  EXPECT_TRUE(eventually([&] { return (button = shell_page_button(display())).has_value(); }, 10s))
      << "no error page after the second end";
  screenshot("error-page");
  // No further load by itself.
  EXPECT_FALSE(server().wait_report("crash-load", 5s));
  ASSERT_TRUE(button);
  EXPECT_TRUE(app->running());
  EXPECT_EQ(app->windows().size(), 1u);

  // Its button loads the failed address again.
  click_from_outside(display(), *button);
  EXPECT_EQ(server().wait_report("crash-load", 30s), "/");
  EXPECT_TRUE(eventually([&] { return !shell_page_button(display()); }, 10s));
}

// A click makes the page spin for ever. WebKit notices the process no
// longer answers; ten seconds later the app ends it and shows the error
// page, and loads nothing by itself.
TEST_F(Recovery, APageThatSpinsIsEndedAndTheErrorPageShows) {
  server().page("/", html_page("<style>#spin{position:fixed;left:0;top:0;width:400px;height:300px}</style>",
                               "<button id=spin>spin</button><script>"
                               "report('spin-load', 'x');"
                               "const b = document.getElementById('spin');"
                               "b.addEventListener('click', () => { report('spin-start', 'x'); for (;;) {} });"
                               "locate('spin-where', b);</script>"));
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("spin-load", 30s)) << app->output();
  const auto where = server().wait_report("spin-where");
  ASSERT_TRUE(where);
  const auto before = web_processes(*app);
  app->click(*where);
  ASSERT_TRUE(server().wait_report("spin-start", 30s));
  // A press into the spinning page: WebKit now waits for an answer.
  app->key("x");

  EXPECT_TRUE(eventually([&] { return gone(before); }, 20s)) << "the spinning process still runs";
  EXPECT_TRUE(eventually([&] { return shell_page_button(display()).has_value(); }, 10s)) << "no error page";
  screenshot("after-spin");
  EXPECT_FALSE(server().wait_report("spin-load", 3s)) << "the page was loaded again by itself";
  EXPECT_EQ(app->windows().size(), 1u);
}

TEST_F(Recovery, ControlQEndsTheAppWhileThePageSpins) {
  server().page("/", html_page("<style>#spin{position:fixed;left:0;top:0;width:400px;height:300px}</style>",
                               "<button id=spin>spin</button><script>"
                               "const b = document.getElementById('spin');"
                               "b.addEventListener('click', () => { report('quit-spin', 'x'); for (;;) {} });"
                               "locate('quit-where', b);</script>"));
  auto app = start_app();
  const auto where = server().wait_report("quit-where", 30s);
  ASSERT_TRUE(where) << app->output();
  app->click(*where);
  ASSERT_TRUE(server().wait_report("quit-spin", 30s));
  std::this_thread::sleep_for(2s);
  app->key("ctrl+q");
  EXPECT_EQ(app->wait_exit(15s), 0) << app->output();
}

}  // namespace
}  // namespace e2e
