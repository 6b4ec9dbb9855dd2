// What may load in the window, and what is handed to the desktop instead.
// Everything is driven by real input or by the page itself: script that the
// shell ran would count as the user's own action.
#include <algorithm>
#include <fstream>
#include <set>

#include "harness/app_test.hpp"

namespace e2e {
namespace {

// The tests serve a page at "/", start the app and wait for the page's "-ready" report, which
// shows that its script has run. They then click where the page said its controls are and compare
// up to three records: the hand-offs in launches(), the page's own account in state(), and the
// paths the server saw. A navigation that was let through shows up as a changed page or a request,
// a lost or doubled hand-off as a different list.
class Navigation : public AppTest {
 protected:
  // The same test server under another host name is another site.
  static std::string elders(const std::string& path) {
    // Only the host differs from the home site. The port is the test server's own, so a request
    // that did go out would arrive there, where requested_elsewhere() looks for it.
    return "https://127.0.0.1:" + std::to_string(server().port()) + path;
  }

  // A home-site page scrolled down to its controls. It keeps what a refused
  // navigation must leave alone: its document (a token drawn at load), a
  // script counter (every click) and its scroll position. Each control with
  // class "ctl" reports where it is under "<key>-<id>"; the button "status"
  // reports the state under "<key>-state".
  static std::string home_page(const std::string& key, const std::string& controls, const std::string& script = "") {
    // The order in the script matters: it scrolls to 1500 first, so that locate() measures the
    // controls where they will be clicked, and the 3000 px block below makes that scroll position
    // reachable. The click counter listens in the capture phase, so it runs before a button's own
    // handler and the status report already includes the click that asked for it. The extra
    // `script` runs last, after the "-ready" report.
    return html_page("<style>.ctl{display:block;width:420px;height:34px;margin:6px;font:16px sans-serif}</style>",
                     "<div style='height:1500px'></div>" + controls +
                         "<button class=ctl id=status>status</button><div style='height:3000px'></div><script>"
                         "const token = String(Math.random()); let clicks = 0;"
                         "document.addEventListener('click', () => { clicks += 1; }, true);"
                         "document.getElementById('status').addEventListener('click', () =>"
                         "  report('" + key + "-state', {token, clicks, scroll: Math.round(scrollY)}));"
                         "scrollTo(0, 1500);"
                         "for (const el of document.querySelectorAll('.ctl')) locate('" + key + "-' + el.id, el);"
                         "report('" + key + "-ready', token);" + script + "</script>");
  }
  // The id is also the link's text, and the href stands in double quotes, so it must not contain
  // one.
  static std::string link(const std::string& id, const std::string& href) {
    return "<a class=ctl id=" + id + " href=\"" + href + "\">" + id + "</a>";
  }

  // Waits for the page to report `key`; empty when it never does.
  static std::string report(const std::string& key) { return server().wait_report(key, 15s).value_or(""); }

  // The page is the one that loaded, still scrolled to 1500 px, its counter at
  // `clicks` (the status click included).
  static std::string state(const std::string& token, int clicks) {
    // Compared as text, so the keys must keep the order in which the status button reports them.
    // For token 0.5 after two clicks this is {"token":"0.5","clicks":2,"scroll":1500}. A reload
    // would draw another token and start the counter again at 0.
    return R"({"token":")" + token + R"(","clicks":)" + std::to_string(clicks) + R"(,"scroll":1500})";
  }

  // Recognises the other site by path alone, so the paths given to elders() have to start with
  // "/elders" for this check to see them.
  static bool requested_elsewhere() {
    // A copy of the list, so that begin() and end() belong to the same container.
    const auto paths = server().requested_paths();
    return std::any_of(paths.begin(), paths.end(), [](const std::string& p) { return p.starts_with("/elders"); });
  }

  // Waits for at least n, so a surplus hand-off does not fail here; the comparison with the
  // complete list at the end of a test catches that.
  static bool has_launches(AppInstance& app, std::size_t n) {
    return eventually([&] { return app.launches().size() >= n; }, 15s);
  }
};

// Covers four ways for a user to leave: a link, a GET form, a POST form and a click handler that
// sets location.href. After each one the status button proves that the same document is still
// there.
TEST_F(Navigation, UserActionsTowardsAnotherSiteAreHandedOffOnceAndThePageStaysAsItWas) {
  const std::string k = "user-leaves";
  server().page("/", home_page(k, link("link", elders("/elders/artikel?id=7#reacties")) +
                                      "<form action='" + elders("/elders/zoek") +
                                      "'><input type=hidden name=q value='fiets en zo'>"
                                      "<button class=ctl id=get>zoek</button></form>"
                                      "<form method=post action='" + elders("/elders/bestel") +
                                      "'><input type=hidden name=aantal value=2>"
                                      "<button class=ctl id=post>bestel</button></form>"
                                      "<button class=ctl id=script onclick=\"location.href = '" +
                                      elders("/elders/via-script?x=1") + "'\">script</button>"));
  auto app = start_app();
  const std::string token = report(k + "-ready");
  ASSERT_FALSE(token.empty()) << app->output();
  // The position is read once and used in each round; it stays right because the page may neither
  // scroll nor reload, which state() checks.
  const std::string status = report(k + "-status");

  // The desktop gets the complete address, fragment included. The GET form's field becomes part of
  // it, "fiets en zo" encoded as "fiets+en+zo", while the POST form's "aantal" travels in a body
  // and so is missing from its address.
  const std::pair<std::string, std::string> cases[] = {
      {"link", elders("/elders/artikel?id=7#reacties")},
      {"get", elders("/elders/zoek?q=fiets+en+zo")},
      {"post", elders("/elders/bestel")},
      {"script", elders("/elders/via-script?x=1")},
  };
  std::vector<std::string> expected;
  int clicks = 0;
  for (const auto& [control, address] : cases) {
    app->click(report(k + "-" + control));
    expected.push_back("open " + address);
    // Waiting for the hand-off before the status click means the state is read after the
    // navigation was decided, not while it is pending.
    EXPECT_TRUE(has_launches(*app, expected.size())) << control;
    app->click(status);
    // One click on the control and one on status, so the rounds expect 2, 4, 6 and 8.
    clicks += 2;
    EXPECT_EQ(report(k + "-state"), state(token, clicks)) << control;
  }
  // Comparing the complete list after the last round also catches a second hand-off that arrived
  // after its own round had finished.
  EXPECT_EQ(app->launches(), expected);
  EXPECT_FALSE(requested_elsewhere());
  EXPECT_EQ(app->windows().size(), 1u);
}

// Two navigations start without a click, the other site's frame and a timer's location.href, and
// must be neither loaded nor handed off. A real click on a link inside a home-site frame must be
// handed off, although it would navigate only that frame.
TEST_F(Navigation, WithoutAUserActionNothingLeavesButAClickInASameSiteFrameDoes) {
  const std::string k = "no-user";
  server().page("/binnen", html_page("", "<a id=uit href='" + elders("/elders/uit-frame") +
                                             "' style='display:block;width:260px;height:40px'>uit</a>"));
  // contentDocument is null for a document of another origin, so "ander" would mean that the frame
  // had loaded. The link's place is measured inside its frame, so the frame's own offset is added:
  // with the frame at 8, the link at 8 and a width of 260, x is 8 + 8 + 130 = 146. The zero border
  // matters, as a border would shift the frame's content from its rectangle.
  server().page("/", home_page(k,
                               "<iframe id=elders src='" + elders("/elders/ingebed") +
                                   "' style='width:300px;height:60px;border:0'></iframe>"
                                   "<iframe id=binnen src='/binnen' style='width:300px;height:60px;border:0'></iframe>",
                               "window.addEventListener('load', () => {"
                               "  const other = document.getElementById('elders');"
                               "  report('" + k + "-frame', other.contentDocument ? other.contentDocument.URL : 'ander');"
                               "  const frame = document.getElementById('binnen').getBoundingClientRect();"
                               "  const link = document.getElementById('binnen').contentDocument"
                               "      .getElementById('uit').getBoundingClientRect();"
                               "  report('" + k + "-framelink', Math.round(frame.left + link.left + link.width / 2) + ' ' +"
                               "      Math.round(frame.top + link.top + link.height / 2) + ' ' + innerHeight);"
                               "  setTimeout(() => {"
                               "    location.href = '" + elders("/elders/na-timer") + "';"
                               "    report('" + k + "-timer', 'gezet');"
                               "  }, 200);"
                               "});"));
  auto app = start_app();
  const std::string token = report(k + "-ready");
  ASSERT_FALSE(token.empty()) << app->output();
  const std::string status = report(k + "-status");
  // The other site's frame keeps its empty document, which belongs to the page.
  EXPECT_EQ(report(k + "-frame"), "about:blank");
  // This has to come before the first click; otherwise the timer's navigation could count as
  // following a user action.
  EXPECT_EQ(report(k + "-timer"), "gezet");
  app->click(status);
  // The count of 1 is the status click alone, and the unchanged token shows that the timer's
  // navigation did not replace the page.
  EXPECT_EQ(report(k + "-state"), state(token, 1));

  app->click(report(k + "-framelink"));
  ASSERT_TRUE(has_launches(*app, 1));
  app->click(status);
  // The click inside the frame is the frame's own: the page counts two.
  EXPECT_EQ(report(k + "-state"), state(token, 2));
  // One entry only: the addresses of the embedded frame and of the timer must not be in the list.
  EXPECT_EQ(app->launches(), std::vector<std::string>{"open " + elders("/elders/uit-frame")});
  EXPECT_FALSE(requested_elsewhere());
}

TEST_F(Navigation, RedirectsPlainHttpMailAndPhoneAreHandedOffButFilesAndOtherApplicationsAreNot) {
  const std::string k = "schemes";
  // Same host and port as the home site but without TLS, which is enough to make it a different
  // site.
  const std::string plain = "http://localhost:" + std::to_string(server().port()) + "/onbeveiligd";
  // The page asks its own site for "/omweg", so the request goes out; only the answer points
  // elsewhere. The address to hand off is therefore the redirect's target, not the link's.
  server().route("/omweg", [](const Request&) {
    return Response{302, "text/plain", "", {{"Location", elders("/elders/na-omweg")}}};
  });
  server().page("/", home_page(k, link("file", "file:///etc/passwd") + link("app", "steam://run/440") +
                                      link("asset", "brisvelde-asset://app/index.html") +
                                      "<button class=ctl id=appscript onclick=\"location.href = 'steam://x'\">"
                                      "app</button>" +
                                      link("redirect", "/omweg") + link("http", plain) +
                                      link("mail", "mailto:info@brisvelde.nl?subject=Hallo%20daar") +
                                      link("phone", "tel:+31201234567")));
  auto app = start_app();
  const std::string token = report(k + "-ready");
  ASSERT_FALSE(token.empty()) << app->output();
  const std::string status = report(k + "-status");

  // These are clicked before the others, so a hand-off they caused by mistake, even a late one,
  // would end up in the list compared at the end.
  for (const char* control : {"file", "app", "appscript", "asset"}) app->click(report(k + "-" + control));
  app->click(status);
  EXPECT_EQ(report(k + "-state"), state(token, 5));

  std::vector<std::string> expected;
  // The first entry spells out the pair type because the element type of the list is deduced from
  // it; the braced entries after it convert to that type.
  for (const auto& [control, address] : {std::pair<std::string, std::string>{"redirect", elders("/elders/na-omweg")},
                                         {"http", plain},
                                         {"mail", "mailto:info@brisvelde.nl?subject=Hallo%20daar"},
                                         {"phone", "tel:+31201234567"}}) {
    app->click(report(k + "-" + control));
    expected.push_back("open " + address);
    EXPECT_TRUE(has_launches(*app, expected.size())) << control;
  }
  app->click(status);
  // The 5 clicks so far, four more on the controls and one on status.
  EXPECT_EQ(report(k + "-state"), state(token, 10));
  EXPECT_EQ(app->launches(), expected);
  // Shows that the redirect really came from the server and that the first hand-off was its
  // target.
  EXPECT_TRUE(server().was_requested("/omweg"));
  EXPECT_FALSE(requested_elsewhere());
}

TEST_F(Navigation, TwoRefusedNavigationsInARowAreHandedOffInOrder) {
  const std::string k = "in-a-row";
  server().page("/", home_page(k, link("first", elders("/elders/een")) + link("second", elders("/elders/twee"))));
  auto app = start_app();
  const std::string token = report(k + "-ready");
  ASSERT_FALSE(token.empty()) << app->output();
  // Both positions are fetched beforehand so that no waiting comes between the two clicks, and the
  // second navigation can start while the first is still being handed off.
  const std::string first = report(k + "-first");
  const std::string second = report(k + "-second");

  app->click(first);
  app->click(second);
  ASSERT_TRUE(has_launches(*app, 2));
  app->click(report(k + "-status"));
  EXPECT_EQ(report(k + "-state"), state(token, 3));
  // Vectors compare element by element, so the same two addresses in the other order fail.
  EXPECT_EQ(app->launches(), (std::vector<std::string>{"open " + elders("/elders/een"), "open " + elders("/elders/twee")}));
}

// The desktop raises a program started with a startup-notification id from
// the app's display: each hand-off gets one of its own.
TEST_F(Navigation, EachHandOffReachesTheHandlerWithAnActivationTokenOfItsOwn) {
  const std::string k = "token";
  server().page("/", home_page(k, link("first", elders("/elders/een")) + link("second", "mailto:a@brisvelde.nl")));
  auto app = start_app();
  ASSERT_FALSE(report(k + "-ready").empty()) << app->output();
  app->click(report(k + "-first"));
  ASSERT_TRUE(has_launches(*app, 1));
  app->click(report(k + "-second"));
  ASSERT_TRUE(has_launches(*app, 2));

  const auto tokens = app->launch_tokens();
  ASSERT_EQ(tokens.size(), 2u) << app->output();
  std::set<std::string> ids;
  for (const auto& line : tokens) {
    // "XDG_ACTIVATION_TOKEN=<id> DESKTOP_STARTUP_ID=<id>", the same id twice.
    const auto space = line.find(' ');
    // Without a space this takes the complete line, and the comparison with the rebuilt line below
    // then fails.
    const std::string first = line.substr(0, space);
    ASSERT_TRUE(first.starts_with("XDG_ACTIVATION_TOKEN=")) << line;
    const std::string id = first.substr(first.find('=') + 1);
    EXPECT_FALSE(id.empty()) << line;
    // Rebuilding the line from the one id checks both variables at once, and that nothing else is
    // on the line.
    EXPECT_EQ(line, "XDG_ACTIVATION_TOKEN=" + id + " DESKTOP_STARTUP_ID=" + id);
    // An X11 startup-notification id ends with the user's time.
    EXPECT_NE(id.find("_TIME"), std::string::npos) << id;
    EXPECT_TRUE(ids.insert(id).second) << "two hand-offs got the same token " << id;
  }
}

TEST_F(Navigation, AHandlerThatFailsChangesNothingAndLaterHandOffsStillRun) {
  const std::string k = "failing";
  server().page("/", home_page(k, link("first", elders("/elders/een")) + link("second", "mailto:a@brisvelde.nl")));
  // In this mode the handler still has to record its launch before failing, since the test counts
  // launches.
  auto app = start_app({.env = {{"BRISVELDE_TEST_LAUNCHER_MODE", "fail"}}});
  const std::string token = report(k + "-ready");
  ASSERT_FALSE(token.empty()) << app->output();
  const std::string status = report(k + "-status");

  app->click(report(k + "-first"));
  ASSERT_TRUE(has_launches(*app, 1));
  app->click(status);
  EXPECT_EQ(report(k + "-state"), state(token, 2));
  app->click(report(k + "-second"));
  ASSERT_TRUE(has_launches(*app, 2));
  app->click(status);
  EXPECT_EQ(report(k + "-state"), state(token, 4));

  // Each address appears once, so a failed handler is not tried again.
  EXPECT_EQ(app->launches(), (std::vector<std::string>{"open " + elders("/elders/een"), "open mailto:a@brisvelde.nl"}));
  EXPECT_EQ(app->windows().size(), 1u);
  EXPECT_EQ(app->output().find("elders"), std::string::npos) << app->output();
  EXPECT_TRUE(app->running());
}

TEST_F(Navigation, AHandOffWithNoProgramIsLoggedWithItsReasonNamingSchemeAndHostOnly) {
  const std::string k = "unstartable";
  server().page("/", home_page(k, link("first", elders("/elders/een?wie=ik")) + link("second", "mailto:a@brisvelde.nl")));
  auto app = start_app();
  // The registered handler's program is gone (uninstalled since the desktop
  // entry was written): GIO skips the entry, and nothing opens either scheme.
  const auto entry = home() / ".local/share/applications/brisvelde-record-launch.desktop";
  // The stream is a temporary that is closed at the end of this statement, so the replaced entry
  // is complete on disk before the first click asks for a handler.
  std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Weg\nExec=/nonexistent/brisvelde-weg %u\n"
                          "NoDisplay=true\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\n";
  const std::string token = report(k + "-ready");
  ASSERT_FALSE(token.empty()) << app->output();
  const std::string status = report(k + "-status");

  app->click(report(k + "-first"));
  const auto logged = [&](const std::string& line) {
    return eventually([&] { return app->output().find(line) != std::string::npos; }, 15s);
  };
  // The text must match without a gap, so a port or path between the host and "failed" would break
  // it. A mailto address has no host, which is why its message names the scheme alone.
  EXPECT_TRUE(logged("hand-off of https://127.0.0.1 failed: no program is set to open https addresses"))
      << app->output();
  app->click(report(k + "-second"));
  EXPECT_TRUE(logged("hand-off of mailto: failed: no program is set to open mailto addresses")) << app->output();
  app->click(status);
  EXPECT_EQ(report(k + "-state"), state(token, 3));

  // In the app's own log domain, and nothing of what the user visited.
  const std::string out = app->output();
  EXPECT_NE(out.find("brisvelde-Message"), std::string::npos) << out;
  EXPECT_EQ(out.find("/elders"), std::string::npos) << out;
  EXPECT_EQ(out.find("wie=ik"), std::string::npos) << out;
  EXPECT_EQ(out.find("a@brisvelde.nl"), std::string::npos) << out;
  EXPECT_TRUE(app->launches().empty());
  EXPECT_EQ(app->windows().size(), 1u);
  EXPECT_TRUE(app->running());
}

}  // namespace
}  // namespace e2e
