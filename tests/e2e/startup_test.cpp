// Start-up, the main window, ending, and what survives a restart.
#include "harness/app_test.hpp"

namespace e2e {
namespace {

class Startup : public AppTest {};

// The page's title and the window's differ on purpose: the report shows the page had its own title
// when the script ran, so a window title copied from the page would fail the check below.
TEST_F(Startup, ShowsOneWindowOnTheHomeSiteWithItsOwnTitleAndSize) {
  server().page("/", html_page("<title>Paginatitel van de site</title>",
                               "<p>Welkom</p><script>report('home', document.title)</script>"));
  auto app = start_app();
  ASSERT_TRUE(app->wait_window()) << app->output();
  EXPECT_EQ(server().wait_report("home"), "Paginatitel van de site");

  auto windows = app->windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(x11().title(windows[0]), "Brisvelde");
  const Geometry g = x11().geometry(windows[0]);
  EXPECT_EQ(g.width, 1200);
  EXPECT_EQ(g.height, 860);
  const SizeHints hints = x11().size_hints(windows[0]);
  EXPECT_EQ(hints.min_width, 380);
  EXPECT_EQ(hints.min_height, 500);
  // No maximum size at all passes, and so does a huge one that stands for none; a maximum width
  // below 100000 fails.
  EXPECT_FALSE(hints.max_width.has_value() && *hints.max_width < 100000);
}

TEST_F(Startup, TheWindowCarriesTheCompiledInIcon) {
  server().page("/", html_page("", "<script>report('loaded', 'yes')</script>"));
  auto app = start_app();
  auto window = app->wait_window();
  ASSERT_TRUE(window) << app->output();
  const std::string rgba = read_file(std::filesystem::path(BRISVELDE_SOURCE_DIR) / "app/icons/32x32.rgba");
  // 32 x 32 pixels of four bytes each, red, green, blue, alpha: 4096 bytes.
  ASSERT_EQ(rgba.size(), 4096u);
  std::vector<unsigned long> icon;
  // The property is polled, as it may not be set yet when the window is found. The lambda assigns
  // to icon, so the value that ended the wait is the one checked below.
  ASSERT_TRUE(eventually([&] { return !(icon = x11().icon(*window)).empty(); })) << "no _NET_WM_ICON";
  // Width and height come first, then one element per pixel. More elements may follow, since the
  // property can hold several sizes.
  ASSERT_GE(icon.size(), 2u + 32 * 32);
  EXPECT_EQ(icon[0], 32u);
  EXPECT_EQ(icon[1], 32u);
  // _NET_WM_ICON holds ARGB; compare every pixel that is opaque.
  int compared = 0;
  for (std::size_t i = 0; i < 32 * 32; ++i) {
    // The inner cast keeps a byte above 127 from being sign-extended where char is signed: 0xFF
    // must become 255, not a huge number.
    const auto px = [&](std::size_t c) { return static_cast<unsigned long>(static_cast<unsigned char>(rgba[i * 4 + c])); };
    if (px(3) != 255) continue;
    // Bytes 115, 32, 95, 255 make 0xFF73205F. Xlib hands out 32-bit items as longs, so the mask
    // drops whatever the upper half of a 64-bit long holds.
    EXPECT_EQ(icon[2 + i] & 0xffffffffUL, (0xffUL << 24) | (px(0) << 16) | (px(1) << 8) | px(2)) << "pixel " << i;
    ++compared;
  }
  // Without this an icon file with no opaque pixels would pass with nothing compared.
  EXPECT_GT(compared, 100);
}

TEST_F(Startup, ClosingTheWindowEndsTheProcessWithStatusZero) {
  server().page("/", html_page("", "<script>report('loaded', 'yes')</script>"));
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("loaded")) << app->output();
  app->close_window();
  EXPECT_EQ(app->wait_exit(), 0) << app->output();
}

TEST_F(Startup, ALogInClosedAtOnceKeepsItsCookieAndTheSitesStorageAcrossARestart) {
  // The log-in is the server's answer, which sets the cookie; the page then
  // keeps something in the site's storage and says so. The window is closed
  // the moment it has, with no pause for anything to reach the disk.
  server().route("/inloggen", [](const Request&) {
    // Max-Age makes this a persistent cookie; a session cookie would not be expected to outlive
    // the process. It is not HttpOnly, so the page's script can read it.
    return Response{.status = 200, .content_type = "text/plain", .body = "ingelogd",
                    .headers = {{"Set-Cookie", "login=ja; Max-Age=86400; Secure; SameSite=Lax; Path=/"}}};
  });
  // The state is read before the log-in, so the first start reports it empty and the second
  // reports what survived. The report is sent last, once the cookie and the stored item are both
  // set.
  server().page("/", html_page("", R"(<script>
    (async () => {
      const before = {cookie: document.cookie, stored: localStorage.getItem('kept')};
      if (!before.cookie) {
        await fetch('/inloggen');
        localStorage.setItem('kept', 'bewaard');
      }
      report('state', before);
    })();
  </script>)"));
  auto first = start_app();
  EXPECT_EQ(server().wait_report("state"), R"({"cookie":"","stored":null})") << first->output();
  first->close_window();
  // The first process must be gone before the second starts, so that the second reads the state
  // from disk.
  ASSERT_EQ(first->wait_exit(), 0) << first->output();

  auto second = start_app();
  EXPECT_EQ(server().wait_report("state"), R"({"cookie":"login=ja","stored":"bewaard"})") << second->output();
}

TEST_F(Startup, WithoutADisplayItFailsWithStatus101) {
  // Both variables are emptied, so neither X11 nor Wayland is left to connect to.
  auto app = start_app({.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}});
  EXPECT_EQ(app->wait_exit(), 101);
  EXPECT_NE(app->output().find("Brisvelde kon niet starten: "), std::string::npos) << app->output();
  EXPECT_NE(app->output().find("thread 'main' failed at app/src/lib/run.cpp:"), std::string::npos) << app->output();
}

TEST_F(Startup, AHomeAddressThatDoesNotParseFailsTheSetUpStep) {
  auto app = start_app({.binary = BRISVELDE_BAD_HOME_APP});
  EXPECT_EQ(app->wait_exit(), 101);
  EXPECT_NE(app->output().find("Failed to setup app: error encountered during setup hook: "), std::string::npos)
      << app->output();
  EXPECT_TRUE(app->windows().empty());
}

// The test build's one run-time seam: a port that is none fails start-up
// instead of opening the window on some other server.
TEST_F(Startup, ATestServerPortThatIsNoPortFailsTheSetUpStep) {
  // 65536 is one above the highest port. The last two would pass as 443 with a parser that skips
  // leading spaces or stops at the first character that is no digit.
  for (const std::string port : {"poort", "0", "65536", "-1", " 443", "443x"}) {
    auto app = start_app({.env = {{"BRISVELDE_TEST_HOME_PORT", port}}});
    EXPECT_EQ(app->wait_exit(), 101) << "'" << port << "'";
    EXPECT_NE(app->output().find("BRISVELDE_TEST_HOME_PORT='" + port + "' is no port"), std::string::npos)
        << app->output();
  }
}

}  // namespace
}  // namespace e2e
