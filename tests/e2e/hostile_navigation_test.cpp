// Pages that try to wear the app down through navigation: floods of refused
// navigations with and without the user's action, a burst of window
// requests, and a default handler that keeps running. The app must hand off
// once per handed-off navigation, leave no child unreaped, keep one window,
// stay responsive, and not grow without bound.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <sstream>
#include <thread>

#include "harness/app_test.hpp"
#include "harness/processes.hpp"
#include "harness/screen.hpp"

namespace e2e {
namespace {

class HostileNavigation : public AppTest {
 protected:
  // The same test server under another host name is another site.
  static std::string elders(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(server().port()) + path;
  }

  // A page that shows whether it is still itself and still alive: it draws
  // a token at load, counts the ticks of a 20 ms timer, and reports every key
  // press under "<key>-key" as "<token> <key> <ticks>". Its control "go"
  // fills the top of the view and reports where it is under "<key>-go";
  // "<key>-ready" comes last.
  static std::string live_page(const std::string& key, const std::string& body, const std::string& script) {
    return html_page("<style>#go{position:fixed;left:0;top:0;width:480px;height:320px}</style>",
                     "<button id=go>go</button>" + body +
                         "<script>const token = String(Math.random()).slice(2); let ticks = 0;"
                         "setInterval(() => { ticks += 1; }, 20);"
                         "addEventListener('keydown', (e) => report('" + key + "-key', token + ' ' + e.key + ' ' + ticks));"
                         "const go = document.getElementById('go');" + script +
                         "locate('" + key + "-go', go); report('" + key + "-ready', token);</script>");
  }

  struct KeySeen {
    std::string token, key;
    long ticks = -1;
  };
  // Presses `key` for real and reads what the page saw.
  static KeySeen press(AppInstance& app, const std::string& page_key, const std::string& key) {
    app.key(key);
    KeySeen seen;
    std::istringstream(server().wait_report(page_key + "-key", 30s).value_or("")) >> seen.token >> seen.key >>
        seen.ticks;
    return seen;
  }

  // The app answers a real key press from the page it loaded, whose timer
  // has gone on firing since `before`.
  static void expect_alive(AppInstance& app, const std::string& page_key, const std::string& token,
                           const KeySeen& before) {
    const KeySeen now = press(app, page_key, "k");
    EXPECT_EQ(now.token, token) << "the page was replaced";
    EXPECT_EQ(now.key, "k");
    EXPECT_GT(now.ticks, before.ticks) << "the page's timer stopped";
  }

  static void expect_no_zombies(AppInstance& app) {
    for (const auto& child : zombie_children(app.pid())) ADD_FAILURE() << "unreaped child " << child.pid;
  }

  // The default handler was started exactly for `expected`, in that order.
  static void expect_launches(AppInstance& app, const std::vector<std::string>& expected) {
    const auto launches = app.launches();
    EXPECT_EQ(launches.size(), expected.size());
    const auto [seen, wanted] = std::mismatch(launches.begin(), launches.end(), expected.begin(), expected.end());
    if (seen != launches.end() || wanted != expected.end()) {
      ADD_FAILURE() << "launch " << (seen - launches.begin()) << " is \"" << (seen != launches.end() ? *seen : "")
                    << "\", expected \"" << (wanted != expected.end() ? *wanted : "") << "\"";
    }
  }

  static bool requested_elsewhere() {
    const auto paths = server().requested_paths();
    return std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return p.starts_with("/elders"); });
  }

  // Real clicks at the pointer's place, as fast as the X server takes them.
  static void click_repeatedly(int times) {
    run_command({"env", "DISPLAY=" + display(), "xdotool", "click", "--repeat", std::to_string(times), "--delay", "2",
                 "1"});
  }
};

// A flood of page-made navigations (no user action: nothing may leave), and
// then real clicks, each making one refused navigation, alternately a script
// location change and a form submission: 500 to settle in, 500 more to see
// whether memory keeps growing. No click hands off more than its own.
TEST_F(HostileNavigation, FiveHundredRefusedNavigationsInATightLoop) {
  const std::string k = "tight-loop";
  auto flood_signal = std::make_shared<std::atomic<bool>>(false);
  server().route("/signal/flood", [flood_signal](const Request&) {
    return Response{200, "text/plain", *flood_signal ? "go" : "wait", {}};
  });
  server().page("/", live_page(k, "<form id=form action='" + elders("/elders/formulier") +
                                      "'><input type=hidden name=i></form>",
                               "const form = document.getElementById('form');"
                               "const leave = (path, i) => {"
                               "  if (i % 2) { location.href = '" + elders("/elders/") + "' + path + '?i=' + i; }"
                               "  else { form.elements.i.value = path + i; form.submit(); }"
                               "};"
                               "const flood = (i) => {"
                               "  if (i === 500) { report('" + k + "-flooded', String(i)); return; }"
                               "  leave('vloed', i); setTimeout(() => flood(i + 1), 0);"
                               "};"
                               // Started from the server's answer, far from any user action.
                               "(async () => {"
                               "  while (await (await fetch('/signal/flood')).text() !== 'go')"
                               "    await new Promise((r) => setTimeout(r, 100));"
                               "  flood(0);"
                               "})();"
                               "let clicks = 0;"
                               "go.addEventListener('click', () => { clicks += 1; leave('klik', clicks); });"));
  auto app = start_app();
  const auto token = server().wait_report(k + "-ready", 30s);
  ASSERT_TRUE(token) << app->output();
  const std::string where = server().wait_report(k + "-go").value_or("");
  const KeySeen start = press(*app, k, "s");
  ASSERT_EQ(start.token, *token);

  *flood_signal = true;
  ASSERT_EQ(server().wait_report(k + "-flooded", 120s), "500");

  std::vector<std::string> expected;
  // `times` real clicks; the first moves the pointer onto the control. The
  // launcher runs for a click at most once; while it runs the window falls
  // behind the clicks, and a click whose page-side end comes before its
  // request is decided hands off nothing. Waits until the launches stop.
  const auto click_burst = [&](int times) {
    for (int i = 0; i < times; ++i) {
      const int n = static_cast<int>(expected.size()) + 1;
      expected.push_back("open " + (n % 2 ? elders("/elders/klik?i=" + std::to_string(n))
                                          : elders("/elders/formulier?i=klik" + std::to_string(n))));
    }
    app->click(where);
    click_repeatedly(times - 1);
    std::size_t seen = 0;
    EXPECT_TRUE(eventually([&] {
      const std::size_t now = app->launches().size();
      const bool still = now == seen && now > 0;
      seen = now;
      if (!still) std::this_thread::sleep_for(3s);
      return still;
    }, 300s)) << app->launches().size() << " launches";
  };
  click_burst(500);
  const auto settled = resident_kib(app->pid());
  click_burst(500);
  const auto after = resident_kib(app->pid());

  // Each launch is a click's own address, in the order of the clicks, none twice.
  const auto launches = app->launches();
  EXPECT_GE(launches.size(), 2u);
  EXPECT_LE(launches.size(), expected.size());
  auto next = expected.begin();
  for (const auto& launch : launches) {
    next = std::find(next, expected.end(), launch);
    if (next == expected.end()) {
      ADD_FAILURE() << "\"" << launch << "\" is no click's address, or out of order, or twice";
      break;
    }
    ++next;
  }
  RecordProperty("launches", std::to_string(launches.size()));
  expect_no_zombies(*app);
  expect_alive(*app, k, *token, start);
  EXPECT_FALSE(requested_elsewhere());
  EXPECT_EQ(app->windows().size(), 1u);
  ASSERT_TRUE(settled && after);
#ifndef __SANITIZE_ADDRESS__
  // Freed memory is held back on purpose under AddressSanitizer, whose leak
  // check covers this instead. Otherwise the second 500 may cost a little
  // (allocator caches), nothing like what a leak per navigation would add.
  EXPECT_LT(*after, *settled + 32 * 1024) << "resident KiB after the first 500: " << *settled;
#endif
  RecordProperty("resident_kib_settled", std::to_string(*settled));
  RecordProperty("resident_kib_after", std::to_string(*after));
}

// One click whose handler keeps navigating from a chain of timers: WebKit
// lends the click's gesture to the timers for a moment, but the click allows
// one hand-off, the first; the rest are refused without a trace.
TEST_F(HostileNavigation, OneClickStartingAChainOfNavigationsHandsOffOnlyTheFirst) {
  const std::string k = "chain";
  server().page("/", live_page(k, "<form id=form action='" + elders("/elders/formulier") +
                                      "'><input type=hidden name=i></form>",
                               "const form = document.getElementById('form');"
                               "const chain = (i) => {"
                               "  if (i === 500) { report('" + k + "-done', String(i)); return; }"
                               "  if (i % 2) { location.href = '" + elders("/elders/keten?i=") + "' + i; }"
                               "  else { form.elements.i.value = i; form.submit(); }"
                               "  setTimeout(() => chain(i + 1), 5);"
                               "};"
                               "go.addEventListener('click', () => chain(0));"));
  auto app = start_app();
  const auto token = server().wait_report(k + "-ready", 30s);
  ASSERT_TRUE(token) << app->output();
  const KeySeen start = press(*app, k, "s");
  // The key press allowed one hand-off too, which it left unused; it is
  // over a second after its release.
  std::this_thread::sleep_for(1500ms);
  app->click(server().wait_report(k + "-go").value_or(""));
  ASSERT_EQ(server().wait_report(k + "-done", 120s), "500");
  // The barrier: a key the page hears after the chain. Hand-offs run on the
  // app's main thread before it handles the key, so every launch the chain
  // caused is recorded by now.
  expect_alive(*app, k, *token, start);

  expect_launches(*app, {"open " + elders("/elders/formulier?i=0")});
  expect_no_zombies(*app);
  EXPECT_FALSE(requested_elsewhere());
}

// What one click may hand off, and two clicks: one each, whatever the
// click's handler asks for.
TEST_F(HostileNavigation, EachClickHandsOffAtMostOnce) {
  struct Case {
    std::string name;
    std::string handler;  // the click handler's body; `n` counts the clicks
    int clicks;
    std::vector<std::string> expected;  // paths on the other site
  };
  const std::vector<Case> cases = {
      {"fifty-windows", "for (let i = 0; i < 50; ++i) window.open(elders + '/elders/venster?i=' + i, 'v' + i);", 1,
       {"/elders/venster?i=0"}},
      {"fifty-locations", "for (let i = 0; i < 50; ++i) location.href = elders + '/elders/plek?i=' + i;", 1, {}},
      {"two-clicks", "window.open(elders + '/elders/klik?n=' + n);", 2, {"/elders/klik?n=1", "/elders/klik?n=2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string k = "once-" + c.name;
    // The new window opens under the pointer, whose click would then not
    // reach the page: it comes from elsewhere.
    move_pointer(display(), 1590, 1190);
    server().page("/", live_page(k, "",
                                 "const elders = '" + elders("") + "'; let n = 0;"
                                 "go.addEventListener('click', () => { n += 1; " + c.handler +
                                     " report('" + k + "-clicked', String(n)); });"));
    auto app = start_app();
    ASSERT_TRUE(server().wait_report(k + "-ready", 30s)) << app->output();
    const std::string where = server().wait_report(k + "-go").value_or("");
    for (int i = 1; i <= c.clicks; ++i) {
      app->click(where);
      EXPECT_EQ(server().wait_report(k + "-clicked", 30s), std::to_string(i));
      EXPECT_TRUE(eventually([&] { return app->launches().size() >= static_cast<std::size_t>(i); }, 20s));
    }
    std::this_thread::sleep_for(2s);
    const auto launches = app->launches();
    if (c.expected.empty()) {
      // Which of the fifty WebKit lets through is its own affair; one it is.
      ASSERT_EQ(launches.size(), 1u);
      EXPECT_TRUE(launches[0].starts_with("open " + elders("/elders/plek?i="))) << launches[0];
    } else {
      std::vector<std::string> expected;
      for (const auto& path : c.expected) expected.push_back("open " + elders(path));
      expect_launches(*app, expected);
    }
    EXPECT_EQ(app->windows().size(), 1u);
    EXPECT_FALSE(requested_elsewhere());
  }
}

// 200 window requests from one click: no window ever appears; the first
// refused address goes to the desktop, the others nowhere, and the home
// site's address, asked for last, loads in the main window.
TEST_F(HostileNavigation, TwoHundredWindowRequestsFromOneClickNeverMakeASecondWindow) {
  const std::string k = "windows";
  server().page("/na-vensters", html_page("", "<script>report('" + k + "-home', location.pathname)</script>"));
  server().page("/", live_page(k, "",
                               "go.addEventListener('click', () => {"
                               "  let opened = 0;"
                               "  for (let i = 0; i < 199; ++i)"
                               "    if (window.open('" + elders("/elders/venster?i=") + "' + i, 'v' + i)) opened += 1;"
                               "  if (window.open('/na-vensters', '_blank', 'width=200,height=200')) opened += 1;"
                               "  report('" + k + "-opened', String(opened));"
                               "});"));
  auto app = start_app();
  ASSERT_TRUE(server().wait_report(k + "-ready", 30s)) << app->output();
  const std::string where = server().wait_report(k + "-go").value_or("");
  app->click(where);
  // A window, once made, would stay: nothing here would close it.
  std::size_t most_windows = 0;
  EXPECT_TRUE(eventually([&] {
    most_windows = std::max(most_windows, app->windows().size());
    return !server().reports(k + "-home").empty();
  }, 60s));
  EXPECT_EQ(server().wait_report(k + "-opened", 30s), "0");
  EXPECT_EQ(server().wait_report(k + "-home", 30s), "/na-vensters");
  EXPECT_EQ(most_windows, 1u);
  EXPECT_EQ(app->windows().size(), 1u);
  // WebKit asks once per call while the click lasts; the click allows one.
  expect_launches(*app, {"open " + elders("/elders/venster?i=0")});
  expect_no_zombies(*app);
}

// The user's browser, once started, runs for as long as the user keeps it:
// the app does not wait for it, does not adopt it as a child, and does not
// end it.
TEST_F(HostileNavigation, AHandlerThatKeepsRunningHoldsNothingAndIsLeftAlone) {
  const std::string k = "hang";
  server().page("/", live_page(k, "", "go.addEventListener('click', () => { location.href = '" +
                                          elders("/elders/blijft") + "'; });"));
  auto app = start_app({.env = {{"BRISVELDE_TEST_LAUNCHER_MODE", "hang"}}});
  const auto token = server().wait_report(k + "-ready", 30s);
  ASSERT_TRUE(token) << app->output();
  const KeySeen start = press(*app, k, "s");

  app->click(server().wait_report(k + "-go").value_or(""));
  ASSERT_TRUE(eventually([&] { return !app->launches().empty(); }, 30s)) << "the handler never ran";
  const auto handlers = app->handler_pids();
  ASSERT_EQ(handlers.size(), 1u);
  const pid_t handler = handlers.front();
  expect_alive(*app, k, *token, start);
  EXPECT_EQ(app->launches(), std::vector<std::string>{"open " + elders("/elders/blijft")});
  for (const auto& child : children_of(app->pid())) EXPECT_NE(child.pid, handler) << "the handler is the app's child";
  EXPECT_TRUE(std::filesystem::exists("/proc/" + std::to_string(handler))) << "the handler was ended";
  expect_no_zombies(*app);
  EXPECT_TRUE(app->running());
  kill(handler, SIGKILL);
}

}  // namespace
}  // namespace e2e
