// Requests for a new window never make one: the home site loads in the main
// window, anything else goes to the desktop. Requests come from click
// handlers and forms the user submits, by real input.
#include <algorithm>
#include <tuple>

#include "harness/app_test.hpp"

namespace e2e {
namespace {

// The tests tell where a request ended up from the number of windows, from the address a page
// reports once it has loaded, and from the colour on the screen for the blank page, which runs no
// script to report anything.
class NewWindow : public AppTest {
 protected:
  static std::string home(const std::string& path) { return server().origin() + path; }
  static std::string elders(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(server().port()) + path;
  }
  static std::string report(const std::string& key) { return server().wait_report(key, 15s).value_or(""); }

  // A page whose controls (class "ctl") report where they are under
  // "<key>-<id>", on a background that cannot be mistaken for an empty page.
  static std::string page(const std::string& key, const std::string& controls, const std::string& script = "") {
    // The controls are located before the extra script runs. The background is what
    // colour_in_window() later returns as "#1E50B4".
    return html_page("<style>body{background:#1e50b4}.ctl{display:block;width:420px;height:34px;margin:6px}</style>",
                     controls + "<script>for (const el of document.querySelectorAll('.ctl')) locate('" + key +
                         "-' + el.id, el);" + script + "</script>");
  }

  // Requests for anything but the pages' reports.
  static std::size_t documents_requested() {
    // Reports reach the server as requests too and arrive at their own pace, so counting them
    // would make the number useless for a comparison before and after a click.
    const auto paths = server().requested_paths();
    return static_cast<std::size_t>(
        std::count_if(paths.begin(), paths.end(), [](const std::string& p) { return !p.starts_with("/report/"); }));
  }

  // The colour the screen shows at the middle of the app's window, "#RRGGBB".
  static std::string colour_in_window(AppInstance& app) {
    const auto window = app.wait_window();
    if (!window) return "";
    const Geometry g = x11().geometry(*window);
    // Screen coordinates of the centre: a window of 800x600 at 100,50 gives "1x1+500+350".
    const std::string crop = "1x1+" + std::to_string(g.x + g.width / 2) + "+" + std::to_string(g.y + g.height / 2);
    // Reads the root window rather than the app's own, so the result is what the user sees,
    // including another window lying on top.
    const std::string text =
        run_command({"import", "-display", display(), "-window", "root", "-depth", "8", "-crop", crop, "txt:-"});
    // The first line of ImageMagick's text format is a header that contains a "#" itself, so the
    // search starts after the line break. A pixel line ending in "#1E50B4" and a colour name
    // yields those seven characters. Output without a colour is returned unchanged, so that it
    // appears in the failure message.
    const auto hash = text.find('#', text.find('\n'));
    return hash == std::string::npos ? text : text.substr(hash, 7);
  }
};

// Three kinds of request in one page: without a click nothing may happen, a click towards another
// site goes to the desktop, and window.open() without an address empties the main window.
TEST_F(NewWindow, AnotherSiteIsHandedOffAndTheEmptyAddressShowsABlankPageInTheMainWindow) {
  const std::string k = "nw-elders";
  server().page("/", page(k,
                          "<button class=ctl id=elders>elders</button><button class=ctl id=leeg>leeg</button>"
                          "<button class=ctl id=status>status</button>"
                          "<form id=vanzelf target=_blank action='" + elders("/elders/vanzelf") + "'></form>",
                          "let kept = 'bewaard';"
                          // Without the user's action a page gets no window and sends nothing out.
                          "setTimeout(() => {"
                          "  report('" + k + "-auto', String(window.open('" + elders("/elders/vanzelf") + "')));"
                          "  document.getElementById('vanzelf').submit();"
                          "}, 0);"
                          "document.getElementById('elders').onclick = () => report('" + k + "-returned',"
                          "  String(window.open('" + elders("/elders/venster?x=1") +
                              "', 'venster', 'width=300,height=200,left=10,top=10')));"
                          "document.getElementById('status').onclick = () => report('" + k + "-state', kept);"
                          "document.getElementById('leeg').onclick = () => window.open();"
                          "addEventListener('pagehide', () => report('" + k + "-left', location.href));"));
  auto app = start_app();
  const std::string status = report(k + "-status");
  ASSERT_FALSE(status.empty()) << app->output();
  // Kept to show that the size and position asked for in window.open() are not applied to the main
  // window.
  const Geometry before = x11().geometry(app->windows().front());
  // Waiting for this first keeps the scripted attempt ahead of the first click, so it cannot count
  // as the user's own.
  EXPECT_EQ(report(k + "-auto"), "null");

  app->click(report(k + "-elders"));
  // The page gets null even for its user's click: the address went to the desktop, so there is no
  // window object to return.
  EXPECT_EQ(report(k + "-returned"), "null");
  ASSERT_TRUE(eventually([&] { return app->launches().size() == 1; }, 15s));
  app->click(status);
  // The answer comes from the page's own script, so the page was not replaced by the address it
  // opened.
  EXPECT_EQ(report(k + "-state"), "bewaard");
  ASSERT_EQ(app->windows().size(), 1u);
  const Geometry after = x11().geometry(app->windows().front());
  EXPECT_EQ(std::tie(after.x, after.y, after.width, after.height),
            std::tie(before.x, before.y, before.width, before.height));
  // Establishes that the window shows blue now, without which the white below would not prove a
  // change.
  EXPECT_TRUE(eventually([&] { return colour_in_window(*app) == "#1E50B4"; }, 15s)) << colour_in_window(*app);

  const std::size_t requests_before = documents_requested();
  app->click(report(k + "-leeg"));
  // Sent by the page as it is left, which shows that the main window itself moved to the blank
  // page.
  EXPECT_EQ(report(k + "-left"), home("/"));
  // An empty document, which takes nothing from the server.
  EXPECT_TRUE(eventually([&] { return colour_in_window(*app) == "#FFFFFF"; }, 15s)) << colour_in_window(*app);
  EXPECT_EQ(documents_requested(), requests_before);
  EXPECT_EQ(app->windows().size(), 1u);
  // The complete list: neither the scripted window and form nor the empty address was handed to
  // the desktop.
  EXPECT_EQ(app->launches(), std::vector<std::string>{"open " + elders("/elders/venster?x=1")});
  EXPECT_FALSE(server().was_requested("/elders/venster"));
}

// Follows one window through a chain of pages: a redirect that is refused, then "/tweede" by
// window.open(), "/derde" by a GET form and "/vierde" by a POST form. Each page reports on
// loading, and supplies the control for the next step.
TEST_F(NewWindow, TheHomeSiteLoadsInTheMainWindowAndABlankTargetedFormKeepsOnlyItsAddress) {
  const std::string k = "nw-home";
  server().page("/", page(k,
                          "<button class=ctl id=omweg onclick=\"window.open('/omweg-venster')\">omweg</button>"
                          "<button class=ctl id=status>status</button>"
                          "<button class=ctl id=open onclick=\"window.open('/tweede?via=open', '_blank')\">open</button>",
                          "const token = String(Math.random());"
                          "document.getElementById('status').onclick = () => report('" + k + "-state', token);"
                          "report('" + k + "-token', token);"));
  server().route("/omweg-venster", [](const Request&) {
    return Response{302, "text/plain", "", {{"Location", elders("/elders/na-omweg")}}};
  });
  server().page("/tweede", page(k,
                                "<form target=_blank action='/derde'><input type=hidden name=zoek value='fiets en zo'>"
                                "<button class=ctl id=get>zoek</button></form>",
                                "report('" + k + "-tweede', location.href);"));
  server().page("/derde", page(k,
                               "<form target=_blank method=post action='/vierde'><input type=hidden name=n value=2>"
                               "<button class=ctl id=post>bestel</button></form>",
                               "report('" + k + "-derde', location.href);"));
  // Echoes the request as "<method> <query>|<body>|<address>", so the test can see what arrived at
  // the server as well as where the window is.
  server().route("/vierde", [k](const Request& r) {
    return Response{200, "text/html; charset=utf-8",
                    html_page("", "<script>report('" + k + "-vierde', '" + r.method + " " + r.query + "|" + r.body +
                                      "|' + location.href)</script>"),
                    {}};
  });
  auto app = start_app();
  const std::string token = report(k + "-token");
  ASSERT_FALSE(token.empty()) << app->output();

  // What the main window is sent to is judged like any other navigation:
  // a redirect to another site is refused and the page stays.
  app->click(report(k + "-omweg"));
  // The status click must come after the redirecting request went out, or the page would be
  // checked before anything could have replaced it.
  ASSERT_TRUE(eventually([] { return server().was_requested("/omweg-venster"); }, 15s));
  app->click(report(k + "-status"));
  // The token is drawn at load, so an equal one means the same document and not a reloaded copy.
  EXPECT_EQ(report(k + "-state"), token);

  app->click(report(k + "-open"));
  EXPECT_EQ(report(k + "-tweede"), home("/tweede?via=open"));
  EXPECT_EQ(app->windows().size(), 1u);

  app->click(report(k + "-get"));
  // A GET form's fields are part of its address, so they survive the move to the main window.
  EXPECT_EQ(report(k + "-derde"), home("/derde?zoek=fiets+en+zo"));
  EXPECT_EQ(app->windows().size(), 1u);

  // Only the address travels: a POST form's fields stay behind.
  app->click(report(k + "-post"));
  // The form asked for POST with n=2, but the window is only sent to the address: the method is
  // GET, and query and body are both empty, which leaves "GET ||" before the address.
  EXPECT_EQ(report(k + "-vierde"), "GET ||" + home("/vierde"));
  EXPECT_EQ(app->windows().size(), 1u);
  EXPECT_FALSE(server().was_requested("/elders/na-omweg"));
}

}  // namespace
}  // namespace e2e
