// What the web view would show on a page's behalf: print and permission
// requests are refused with no dialog, the file chooser opens.
#include <filesystem>
#include <set>
#include <thread>

#include "harness/app_test.hpp"
#include "harness/popups.hpp"

namespace e2e {
namespace {

class PageUi : public AppTest {
 protected:
  // Every file under the test's folders, the app's home and working folder.
  std::set<std::string> files() const {
    std::set<std::string> found;
    for (const auto& root : {scratch(), std::filesystem::current_path()}) {
      std::error_code ec;
      for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
           !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const auto name = it->path().filename().string();
        if (name.ends_with(".pdf") || name.ends_with(".ps") || name.ends_with(".svg") || name == "output") {
          found.insert(it->path().string());
        }
      }
    }
    return found;
  }

  // A page with a 20 ms timer and a control "go" filling the top of the view.
  static std::string page(const std::string& key, const std::string& on_load, const std::string& on_click) {
    return html_page("<style>#go{position:fixed;left:0;top:0;width:480px;height:320px}</style>",
                     "<button id=go>go</button><script>let ticks = 0; setInterval(() => { ticks += 1; }, 20);"
                     "const go = document.getElementById('go');" + on_load +
                         "go.addEventListener('click', async () => {" + on_click + "});"
                         "locate('" + key + "-go', go);</script>");
  }
};

// window.print() on load and from a click: no second window, no pop-up,
// nothing written, and the page's timer keeps running past each call.
TEST_F(PageUi, PrintingShowsNoDialogAndWritesNothing) {
  server().page("/", page("print",
                          "window.print(); report('print-load', String(ticks));"
                          "setTimeout(() => report('print-later', String(ticks)), 1000);",
                          "window.print(); report('print-click', String(ticks));"
                          "setTimeout(() => report('print-click-later', String(ticks)), 1000);"));
  const auto before = files();
  PopupWatch popups(display());
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("print-load", 30s)) << app->output();
  const long after_load = std::stol(server().wait_report("print-later", 30s).value_or("-1"));
  EXPECT_GT(after_load, 10) << "the timer stopped after window.print()";
  app->click(server().wait_report("print-go").value_or(""));
  const long at_click = std::stol(server().wait_report("print-click", 30s).value_or("-1"));
  const long after_click = std::stol(server().wait_report("print-click-later", 30s).value_or("-1"));
  EXPECT_GT(after_click, at_click + 10) << "the timer stopped after a click's window.print()";

  std::this_thread::sleep_for(1s);
  EXPECT_EQ(app->windows().size(), 1u);
  EXPECT_EQ(popups.shown(), 0);
  EXPECT_EQ(files(), before);
}

// Permission requests are refused without asking: a notification and a
// position, each asked for from a click, and the Permissions API's answer.
TEST_F(PageUi, NotificationAndGeolocationAreRefusedWithNoDialog) {
  server().page("/", page("ask", "",
                          "report('ask-notification', await Notification.requestPermission());"
                          "navigator.geolocation.getCurrentPosition("
                          "  () => report('ask-geolocation', 'position'),"
                          "  (e) => report('ask-geolocation', 'error ' + e.code));"
                          "const states = [];"
                          "for (const name of ['geolocation', 'notifications'])"
                          "  states.push((await navigator.permissions.query({name})).state);"
                          "report('ask-states', states.join(' '));"
                          "const n = new Notification('Hallo');"
                          "n.onshow = () => report('ask-shown', 'shown');"
                          "n.onerror = () => report('ask-shown', 'error');"));
  PopupWatch popups(display());
  auto app = start_app();
  const auto where = server().wait_report("ask-go", 30s);
  ASSERT_TRUE(where) << app->output();
  app->click(*where);
  EXPECT_EQ(server().wait_report("ask-notification", 30s), "denied");
  // 1: PERMISSION_DENIED
  EXPECT_EQ(server().wait_report("ask-geolocation", 30s), "error 1");
  EXPECT_EQ(server().wait_report("ask-states", 30s), "denied denied");
  EXPECT_EQ(server().wait_report("ask-shown", 10s), "error");
  EXPECT_EQ(app->windows().size(), 1u);
  EXPECT_EQ(popups.shown(), 0);
}

// Uploading is part of a site: a click on a file input opens the chooser,
// a window of its own, which Escape closes again.
TEST_F(PageUi, AFileInputOpensTheFileChooser) {
  server().page("/", html_page("<style>#file{position:fixed;left:0;top:0;width:480px;height:320px}</style>",
                               "<input id=file type=file><script>"
                               "const f = document.getElementById('file');"
                               "f.addEventListener('cancel', () => report('file-cancel', 'x'));"
                               "locate('file-where', f);</script>"));
  auto app = start_app();
  const auto where = server().wait_report("file-where", 30s);
  ASSERT_TRUE(where) << app->output();
  ASSERT_EQ(app->windows().size(), 1u);
  app->click(*where);
  EXPECT_TRUE(eventually([&] { return app->windows().size() == 2u; }, 20s)) << "no file chooser";
  screenshot("file-chooser");
  run_command({"env", "DISPLAY=" + display(), "xdotool", "key", "Escape"});
  EXPECT_TRUE(eventually([&] { return app->windows().size() == 1u; }, 20s)) << "the chooser stayed";
  EXPECT_TRUE(app->running());
}

}  // namespace
}  // namespace e2e
