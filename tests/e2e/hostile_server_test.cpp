// A home site whose server misbehaves: it resets or closes the connection,
// cuts a page short, stalls in the middle of a page, or answers garbage
// instead of HTTP. The app survives each, stays responsive, and shows its
// offline page exactly for the failures of the network path. Garbage is an
// answer, just not HTTP, so the web view's own error page stays for it.
#include <thread>

#include "harness/app_test.hpp"
#include "harness/screen.hpp"

namespace e2e {
namespace {

class HostileServer : public AppTest {
 protected:
  // The offline page's button is the only solid plum area on the screen.
  static bool offline_page_on_screen() {
    return capture_screen(display()).solid_area(rgb("#73205F"), 60).has_value();
  }

  static Handler raw(const std::string& bytes, std::chrono::milliseconds stall = 0ms) {
    return [bytes, stall](const Request&) {
      Response r;
      r.raw = bytes;
      r.stall = stall;
      return r;
    };
  }

  // A home page with one link to `path`; leaving it reports "<key>-left".
  static std::string home_with_link(const std::string& key, const std::string& path) {
    return html_page("<style>a{display:block;width:300px;padding:30px;font-size:24px}</style>",
                     "<a id=link href='" + path + "'>Verder</a><script>"
                     "addEventListener('pagehide', () => report('" + key + "-left', 'weg'));"
                     "locate('" + key + "-link', document.getElementById('link'));</script>");
  }

  // Starts the app on the home page and follows its link to `path` with a real click.
  std::unique_ptr<AppInstance> follow_link(const std::string& key, const std::string& path) {
    server().page("/", home_with_link(key, path));
    auto app = start_app();
    const auto link = server().wait_report(key + "-link", 30s);
    EXPECT_TRUE(link) << app->output();
    // A click with no pointer motion into a fresh window would not reach the page.
    move_pointer(display(), 1590, 1190);
    app->click(link.value_or(""));
    return app;
  }

  // The app still handles its window: asked to close, it ends normally.
  static void expect_closes_normally(AppInstance& app) {
    EXPECT_TRUE(app.running());
    EXPECT_EQ(app.windows().size(), 1u);
    app.close_window();
    EXPECT_EQ(app.wait_exit(60s), 0) << app.output();
  }
};

TEST_F(HostileServer, ConnectionsResetClosedOrCutShortShowTheOfflinePage) {
  const std::pair<std::string, Handler> cases[] = {
      {"reset", [](const Request&) {
         Response r;
         r.reset_connection = true;
         return r;
       }},
      {"closed", raw("")},
      {"cut-short", raw("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5000\r\n\r\n<p>Begin")},
  };
  for (const auto& [key, handler] : cases) {
    SCOPED_TRACE(key);
    server().route("/kapot", handler);
    auto app = follow_link(key, "/kapot");
    EXPECT_TRUE(eventually(offline_page_on_screen, 30s)) << app->output();
    expect_closes_normally(*app);
  }
}

TEST_F(HostileServer, APageThatStallsStaysResponsiveAndWhenCutShortGivesWayToTheOfflinePage) {
  // Headers and the first part of a page that promises far more, then
  // silence for a while, then the connection closes.
  const std::string part = html_page("", "<p>Half</p><script>"
                                         "addEventListener('keydown', (e) => report('stalled-key', e.key));"
                                         "report('stalled', 'half');</script>");
  server().route("/traag", raw("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                   std::to_string(part.size() + 100000) + "\r\n\r\n" + part,
                               15s));
  auto app = follow_link("stall", "/traag");
  ASSERT_EQ(server().wait_report("stalled", 30s), "half") << app->output();
  // Mid-stall, the half page has the window and answers real input.
  app->key("k");
  EXPECT_EQ(server().wait_report("stalled-key", 15s), "k");
  EXPECT_FALSE(offline_page_on_screen());
  // The connection closes with the page incomplete: a failure of the network path.
  EXPECT_TRUE(eventually(offline_page_on_screen, 60s)) << app->output();
  expect_closes_normally(*app);
}

TEST_F(HostileServer, GarbageInsteadOfHttpLeavesTheWebViewsOwnErrorPage) {
  const std::string garbage[] = {
      std::string("\x00\xff\x13garbage\r\n\r\n\x7f\x80 meer", 21),
      "HTTP/1.1 99999999999 Wat\r\n\r\n",
      "SSH-2.0-OpenSSH_9.2\r\n",
  };
  int n = 0;
  for (const auto& bytes : garbage) {
    const std::string key = "garbage-" + std::to_string(++n);
    SCOPED_TRACE(key);
    server().route("/onzin", raw(bytes));
    auto app = follow_link(key, "/onzin");
    // The page gives way to the web view's error page ...
    EXPECT_EQ(server().wait_report(key + "-left", 30s), "weg") << app->output();
    // ... and stays there: garbage is no failure to reach the site.
    std::this_thread::sleep_for(2s);
    EXPECT_FALSE(offline_page_on_screen());
    expect_closes_normally(*app);
  }
}

}  // namespace
}  // namespace e2e
