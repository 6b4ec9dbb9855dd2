// The app on Wayland: the test build in a headless sway, with real keys and
// pointer input, as a user of a Wayland desktop would meet it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "brisvelde/build_config.hpp"
#include "harness/processes.hpp"
#include "harness/wayland_test.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The offline page's retry button, its only solid plum area.
const Rgb kPlum = rgb("#73205F");

class Wayland : public WaylandTest {
 protected:
  // The same test server under another host name is another site.
  static std::string elders(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(server().port()) + path;
  }
  static std::string report(const std::string& key) { return server().wait_report(key, 30s).value_or(""); }

  // A page that draws a token at load and reports it under "<key>-token"
  // whenever its control "status" is clicked; `body` comes before it.
  // Each element with an id in `located` reports where it is, "<key>-<id>".
  static std::string page(const std::string& key, const std::string& body, const std::vector<std::string>& located) {
    std::string script = "const token = String(Math.random()).slice(2);"
                         "document.getElementById('status').addEventListener('click', () => report('" +
                         key + "-token', token));";
    for (const auto& id : located) script += "locate('" + key + "-" + id + "', document.getElementById('" + id + "'));";
    script += "report('" + key + "-ready', token);";
    return html_page("<style>a,button{display:block;margin:30px;padding:20px;font-size:24px}</style>",
                     body + "<button id=status>status</button><script>" + script + "</script>");
  }
};

TEST_F(Wayland, OneWindowTitledBrisveldeWithTheBundleIdAsAppIdAtItsSizeShowingTheHomePage) {
  server().page("/", html_page("<title>Paginatitel van de site</title>",
                               "<p>Welkom</p><script>report('home', document.title)</script>"));
  auto app = start_app();
  EXPECT_EQ(report("home"), "Paginatitel van de site") << app->output();
  const auto window = app->wait_window();
  ASSERT_TRUE(window) << app->output() << sway().log();
  // Whatever GTK asks for in its first frames has settled by then.
  std::this_thread::sleep_for(500ms);
  const auto windows = app->windows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].title, "Brisvelde");
  EXPECT_EQ(windows[0].app_id, std::string(brisvelde::BUNDLE_ID));
  EXPECT_EQ(windows[0].rect.width, 1200);
  EXPECT_EQ(windows[0].rect.height, 860);
  sway().screenshot(scratch() / "home.png");
}

TEST_F(Wayland, AnOffSiteLinkClickIsHandedOffOnceWithATokenAndThePageStays) {
  const std::string k = "uit";
  server().page("/", page(k, "<a id=elders href='" + elders("/elders/pagina?x=1") + "'>elders</a>", {"elders", "status"}));
  auto app = start_app();
  const std::string token = report(k + "-ready");
  ASSERT_FALSE(token.empty()) << app->output();
  const std::string link = report(k + "-elders");
  const std::string status = report(k + "-status");

  app->click(link);
  ASSERT_TRUE(eventually([&] { return !app->launches().empty(); }, 15s)) << app->output();
  app->click(status);
  EXPECT_EQ(report(k + "-token"), token) << "the page was replaced";
  EXPECT_EQ(app->launches(), std::vector<std::string>{"open " + elders("/elders/pagina?x=1")});
  const auto tokens = app->launch_tokens();
  ASSERT_EQ(tokens.size(), 1u);
  // An xdg-activation token from the compositor, under both names.
  EXPECT_TRUE(tokens[0].starts_with("XDG_ACTIVATION_TOKEN=")) << tokens[0];
  const std::string activation = tokens[0].substr(tokens[0].find('=') + 1, tokens[0].find(' ') - tokens[0].find('=') - 1);
  EXPECT_FALSE(activation.empty()) << tokens[0];
  EXPECT_EQ(tokens[0], "XDG_ACTIVATION_TOKEN=" + activation + " DESKTOP_STARTUP_ID=" + activation);
  const auto paths = server().requested_paths();
  EXPECT_TRUE(std::none_of(paths.begin(), paths.end(), [](const std::string& p) { return p.starts_with("/elders"); }));
  EXPECT_EQ(app->windows().size(), 1u);
}

TEST_F(Wayland, ControlPIsCancelledInThePageWhileOtherShortcutsPass) {
  const std::string k = "toetsen";
  server().page("/", page(k, "<p>Sneltoetsen</p><script>document.addEventListener('keydown', (e) => {"
                             "  if (!e.isTrusted || e.key === 'Control') return;"
                             "  report('" + k + "-key', {key: e.key, ctrl: e.ctrlKey, prevented: e.defaultPrevented});"
                             "});</script>", {}));
  auto app = start_app();
  ASSERT_FALSE(report(k + "-ready").empty()) << app->output();
  ASSERT_TRUE(app->wait_window());
  struct Case {
    std::vector<std::string> keys;
    const char* heard;
  };
  const std::vector<Case> cases = {
      {{"-M", "ctrl", "p", "-m", "ctrl"}, R"({"key":"p","ctrl":true,"prevented":true})"},
      {{"-M", "ctrl", "o", "-m", "ctrl"}, R"({"key":"o","ctrl":true,"prevented":false})"},
      {{"p"}, R"({"key":"p","ctrl":false,"prevented":false})"},
  };
  for (const auto& c : cases) {
    app->keys(c.keys);
    EXPECT_EQ(report(k + "-key"), c.heard) << ::testing::PrintToString(c.keys);
  }
  EXPECT_TRUE(app->running());
}

TEST_F(Wayland, ControlQEndsTheAppWithStatusZero) {
  server().page("/", html_page("", "<script>report('loaded', 'ja')</script>"));
  auto app = start_app();
  ASSERT_EQ(report("loaded"), "ja") << app->output();
  ASSERT_TRUE(app->wait_window());
  app->keys({"-M", "ctrl", "q", "-m", "ctrl"});
  EXPECT_EQ(app->wait_exit(), 0) << app->output();
}

TEST_F(Wayland, ClosingTheWindowEndsTheAppWithStatusZero) {
  server().page("/", html_page("", "<script>report('loaded', 'ja')</script>"));
  auto app = start_app();
  ASSERT_EQ(report("loaded"), "ja") << app->output();
  app->close_window();
  EXPECT_EQ(app->wait_exit(), 0) << app->output();
}

TEST_F(Wayland, ADownloadLandsInTheDownloadFolder) {
  const std::string k = "download";
  server().route("/bestanden/verslag.txt", [](const Request&) {
    Response r;
    r.content_type = "text/plain";
    r.body = "verslag van thuis";
    return r;
  });
  server().page("/", page(k, "<a id=bestand download href='/bestanden/verslag.txt'>verslag</a>", {"bestand", "status"}));
  auto app = start_app();
  const std::string token = report(k + "-ready");
  ASSERT_FALSE(token.empty()) << app->output();
  app->click(report(k + "-bestand"));
  const fs::path saved = home() / "Downloads" / "verslag.txt";
  EXPECT_TRUE(eventually([&] { return read_file(saved) == "verslag van thuis"; }, 20s)) << app->output();
  app->click(report(k + "-status"));
  EXPECT_EQ(report(k + "-token"), token);
  EXPECT_TRUE(app->launches().empty());
}

// A download is whole or absent: complete, byte for byte; cut short by the
// server, nothing; cut short by a kill, only marked partial files, which the
// next start removes; cut short by quitting, nothing.
TEST_F(Wayland, ADownloadIsWholeOrAbsent) {
  const std::string k = "heel";
  std::string data(2 * 1024 * 1024 + 256, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 7919) ^ (i >> 8));
  server().route("/heel", [data](const Request&) {
    Response r;
    r.content_type = "application/octet-stream";
    r.body = data;
    r.headers.emplace_back("Content-Disposition", "attachment; filename=heel.bin");
    return r;
  });
  server().route("/afgebroken", [](const Request&) {
    return cut_short_download("afgebroken.pdf", 4 * 1024 * 1024, std::string(512 * 1024, 'a'), 300ms);
  });
  server().route("/traag", [](const Request&) {
    return cut_short_download("rapport.pdf", 20 * 1024 * 1024, std::string(256 * 1024, 'r'), 120s);
  });
  server().page("/", page(k,
                          "<a id=heel href='/heel'>heel</a><a id=afgebroken href='/afgebroken'>afgebroken</a>"
                          "<a id=traag href='/traag'>traag</a>",
                          {"heel", "afgebroken", "traag", "status"}));
  const fs::path folder = home() / "Downloads";
  const auto entries = [&] {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) out.insert(entry.path().filename().string());
    return out;
  };
  const auto partial_running = [&] {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().filename().string().starts_with("rapport.pdf.deel-") && fs::file_size(entry.path(), ec) > 0) {
        return true;
      }
    }
    return false;
  };

  auto app = start_app();
  const std::string token = report(k + "-ready");
  ASSERT_FALSE(token.empty()) << app->output();
  const std::string heel = report(k + "-heel"), afgebroken = report(k + "-afgebroken"),
                    traag = report(k + "-traag"), status = report(k + "-status");
  app->click(heel);
  ASSERT_TRUE(eventually([&] { return fs::exists(folder / "heel.bin"); }, 30s)) << app->output();
  EXPECT_TRUE(read_file(folder / "heel.bin") == data) << "the saved bytes differ from the served ones";

  app->click(afgebroken);
  ASSERT_TRUE(eventually([&] { return app->output().find("not saved: the transfer failed") != std::string::npos; }, 30s))
      << app->output();
  EXPECT_EQ(entries(), std::set<std::string>{"heel.bin"});
  app->click(status);
  EXPECT_EQ(report(k + "-token"), token) << "the page was replaced";

  app->click(traag);
  ASSERT_TRUE(eventually(partial_running, 30s)) << app->output();
  EXPECT_FALSE(fs::exists(folder / "rapport.pdf"));
  kill_process_tree(app->pid());
  // A killed process ends only once a disk write it is in (the download's
  // record is synced) returns: on a busy disk that can take seconds.
  ASSERT_TRUE(app->wait_exit(60s));
  const auto left = entries();
  EXPECT_GT(left.size(), 1u) << "the kill left no partial file: nothing shows the cleaning up";
  for (const auto& name : left) EXPECT_TRUE(name == "heel.bin" || is_partial_download(name)) << name;

  auto again = start_app();
  ASSERT_FALSE(report(k + "-ready").empty()) << again->output();
  EXPECT_EQ(entries(), std::set<std::string>{"heel.bin"});
  again->click(report(k + "-traag"));
  ASSERT_TRUE(eventually(partial_running, 30s)) << again->output();
  EXPECT_FALSE(fs::exists(folder / "rapport.pdf"));
  again->keys({"-M", "ctrl", "q", "-m", "ctrl"});
  EXPECT_EQ(again->wait_exit(10s), 0) << again->output();
  EXPECT_EQ(entries(), std::set<std::string>{"heel.bin"});
}

TEST_F(Wayland, TheOfflinePageShowsWhenTheSiteIsDownAndItsButtonRetriesIntoTheSite) {
  server().page("/", html_page("", "<p>Welkom</p><script>report('retried', location.href)</script>"));
  server().stop();
  auto app = start_app();
  std::optional<Rect> button;
  const bool shown = eventually([&] { return (button = sway().capture().solid_area(kPlum, 60)).has_value(); }, 30s);
  server().start();
  sway().screenshot(scratch() / "offline.png");
  ASSERT_TRUE(shown) << "no offline page on the screen\n" << app->output();
  const auto window = app->wait_window();
  ASSERT_TRUE(window);
  EXPECT_GE(button->x, window->rect.x);
  EXPECT_LE(button->x + button->width, window->rect.x + window->rect.width);
  sway().pointer().click(button->centre_x(), button->centre_y());
  EXPECT_EQ(report("retried"), server().origin() + "/") << app->output();
}

TEST_F(Wayland, ASecondLaunchEndsAndTheFirstWindowIsAskedToTheFront) {
  const std::string k = "tweede";
  server().page("/", page(k, "<p id=tekst>Eerste venster</p>", {"tekst"}));
  auto first = start_app();
  ASSERT_FALSE(report(k + "-ready").empty()) << first->output();
  ASSERT_TRUE(first->wait_window());

  // Another program's window, which takes the focus.
  Process cover = start_client({BRISVELDE_DRAG_FIXTURE, "target"}, "cover");
  ASSERT_TRUE(eventually([&] {
    const auto views = sway().views();
    return std::any_of(views.begin(), views.end(), [&](const View& v) { return v.pid == cover.pid() && v.focused; });
  })) << sway().log();
  ASSERT_FALSE(first->windows().at(0).focused);

  // Started the way a desktop's launcher starts a program: with an
  // activation token of the launcher's, which the second start hands to the
  // first window, and with which the compositor lets it come to the front.
  int status = 1;
  auto launcher_env = sway().client_env();
  std::string token = run_command({"env", "XDG_RUNTIME_DIR=" + launcher_env["XDG_RUNTIME_DIR"],
                                   "WAYLAND_DISPLAY=" + launcher_env["WAYLAND_DISPLAY"], BRISVELDE_ACTIVATION_TOKEN},
                                  &status);
  while (!token.empty() && token.back() == '\n') token.pop_back();
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(token.empty());
  auto second = start_app({{"XDG_ACTIVATION_TOKEN", token}, {"DESKTOP_STARTUP_ID", token}});
  EXPECT_EQ(second->wait_exit(20s), 0) << second->output();
  // How the compositor answers is its own policy: sway 1.7 (Debian 12) gives
  // the window the focus; sway 1.10 (Debian 13) marks it urgent, because the
  // launcher's token carries no input event. Either needs the token the
  // second start passed on, so either shows the window asked to the front.
  EXPECT_TRUE(eventually([&] {
    const auto windows = first->windows();
    return windows.size() == 1 && (windows[0].focused || windows[0].urgent);
  }, 10s)) << first->output();
  EXPECT_TRUE(first->running());
  // The first window kept its page: the second launch loaded nothing.
  EXPECT_EQ(server().reports(k + "-ready").size(), 1u);
}

}  // namespace
}  // namespace e2e
