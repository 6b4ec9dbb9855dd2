// What the window keeps as it is whatever the user tries: the page's zoom,
// no inspector, drops that do nothing; and one running app per user.
#include <fstream>
#include <sstream>

#include "harness/app_test.hpp"
#include "harness/desktop.hpp"

namespace e2e {
namespace {

class ShellDefaults : public AppTest {
 protected:
  // Another program on the desktop, with a window of its own.
  struct Other {
    Process process;
    std::filesystem::path log;
    unsigned long window = 0;
  };

  Other start_other(const std::vector<std::string>& args, const std::string& name) {
    Other other;
    other.log = scratch() / (name + ".log");
    std::vector<std::string> argv = {BRISVELDE_DRAG_FIXTURE};
    argv.insert(argv.end(), args.begin(), args.end());
    other.process = Process::spawn(argv,
                                   {{"DISPLAY", display()},
                                    {"WAYLAND_DISPLAY", ""},
                                    {"DBUS_SESSION_BUS_ADDRESS", ""},
                                    {"GSETTINGS_BACKEND", "memory"},
                                    {"GTK_A11Y", "none"},
                                    {"NO_AT_BRIDGE", "1"}},
                                   other.log);
    std::vector<unsigned long> windows;
    eventually([&] { return !(windows = x11().windows_of(other.process.pid())).empty(); });
    if (!windows.empty()) other.window = windows.front();
    return other;
  }

  // A point of the page, as locate() reported it, on the screen.
  static std::pair<int, int> on_screen(const Geometry& window, const std::string& where) {
    int x = 0, y = 0, view_height = 0;
    std::istringstream(where) >> x >> y >> view_height;
    return {window.x + x, window.y + window.height - view_height + y};
  }

  static std::pair<int, int> centre(const Geometry& g) { return {g.x + g.width / 2, g.y + g.height / 2}; }
};

TEST_F(ShellDefaults, KeysAndControlScrollLeaveThePageZoomAsItWas) {
  server().page("/", html_page("", R"(
    <p id=text>Tekst om in te zoomen</p>
    <div style="height: 3000px"></div>
    <script>
      const zoom = () => [devicePixelRatio, visualViewport.scale, innerWidth, innerHeight].join(' ');
      report('zoom', zoom());
      addEventListener('resize', () => report('resized', zoom()));
      addEventListener('wheel', e => report('wheel', e.ctrlKey ? 'Control' : 'plain'));
      addEventListener('keyup', e => { if (e.key === 'Escape') report('zoom', zoom()); });
      locate('text', document.getElementById('text'));
    </script>)"));
  auto app = start_app();
  const auto before = server().wait_report("zoom");
  const auto text = server().wait_report("text");
  ASSERT_TRUE(before && text) << app->output();

  for (const char* key : {"ctrl+plus", "ctrl+equal", "ctrl+shift+plus", "ctrl+KP_Add", "ctrl+minus", "ctrl+KP_Subtract",
                          "ctrl+0", "ctrl+KP_0"}) {
    app->key(key);
  }
  // The wheel turned both ways with Control held, over the page.
  for (int button : {4, 4, 4, 5, 5, 5, 5, 5, 5}) app->click(*text, button, "ctrl");
  EXPECT_TRUE(eventually([&] { return server().reports("wheel").size() >= 9; }, 10s));
  EXPECT_EQ(server().reports("wheel"), std::vector<std::string>(9, "Control"));

  app->key("Escape");  // the page has had every key and turn before it answers this
  EXPECT_EQ(server().wait_report("zoom"), before);
  EXPECT_TRUE(server().reports("resized").empty()) << ::testing::PrintToString(server().reports("resized"));
}

TEST_F(ShellDefaults, InspectorKeysOpenNoWindowInTheAppOrItsAboutDialog) {
  server().page("/", html_page("", R"(<script>
    addEventListener('keyup', e => { if (e.key === 'Escape') report('keys', 'ontvangen'); });
    report('loaded', 'ja');
  </script>)"));
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("loaded")) << app->output();
  const auto main_window = app->wait_window();
  ASSERT_TRUE(main_window);

  for (const char* key : {"ctrl+shift+i", "ctrl+shift+d", "F12", "ctrl+shift+c"}) app->key(key);
  app->key("Escape");
  ASSERT_TRUE(server().wait_report("keys"));
  std::this_thread::sleep_for(1s);  // a window would be mapped by now
  EXPECT_EQ(app->windows().size(), 1u);

  // The About dialog is a window of the toolkit's own, with the same keys.
  app->key("F10");
  std::this_thread::sleep_for(300ms);
  xdotool(display(), {"key", "Return"});
  ASSERT_TRUE(eventually([&] { return app->windows().size() == 2; }));
  for (unsigned long w : app->windows()) {
    if (w == *main_window) continue;
    xdotool(display(), {"windowfocus", "--sync", std::to_string(w)});
    for (const char* key : {"ctrl+shift+i", "ctrl+shift+d"}) xdotool(display(), {"key", "--clearmodifiers", key});
  }
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(app->windows().size(), 2u);
}

TEST_F(ShellDefaults, DroppedAddressesTextAndFilesChangeNothing) {
  server().page("/", html_page("", R"(
    <textarea id=area style="width: 600px; height: 300px"></textarea>
    <p id=plain style="height: 300px">Geen veld</p>
    <script>
      for (const type of ['dragenter', 'dragover', 'drop'])
        document.addEventListener(type, e => report('drag-event', type + ' ' + [...e.dataTransfer.types]));
      const area = document.getElementById('area');
      area.addEventListener('input', () => report('inserted', area.value));
      // The barrier: this page, still here, heard a key pressed after every drop.
      addEventListener('keyup', e => { if (e.key === 'Escape') report('after-drops', location.href); });
      report('loaded', location.href);
      locate('area', area);
      locate('plain', document.getElementById('plain'));
    </script>)"));
  server().page("/gesleept", html_page("", "<script>report('loaded', location.href)</script>"));
  const std::filesystem::path file = scratch() / "bestand.html";
  std::ofstream(file) << "<script>fetch('" << server().origin() << "/report/loaded', {method: 'POST'})</script>";

  auto app = start_app();
  ASSERT_TRUE(server().wait_report("loaded")) << app->output();
  const auto area = server().wait_report("area");
  const auto plain = server().wait_report("plain");
  const auto window = app->wait_window();
  ASSERT_TRUE(area && plain && window);
  // Dropped into a text field and onto the page outside of one.
  const std::pair<int, int> drop_points[] = {on_screen(x11().geometry(*window), *area),
                                             on_screen(x11().geometry(*window), *plain)};

  Other target = start_other({"target"}, "target");
  ASSERT_TRUE(target.window);
  xdotool(display(), {"windowmove", "--sync", std::to_string(target.window), "1250", "700"});

  const std::vector<std::vector<std::string>> drags = {
      {"url", server().origin() + "/gesleept"},
      {"url", "https://elders.example/"},
      {"text", "Gesleepte tekst"},
      {"file", file.string()},
  };
  for (const auto& drag_args : drags) {
    SCOPED_TRACE(drag_args[0] + " " + drag_args[1]);
    Other source = start_other({"source", drag_args[0], drag_args[1]}, "source-" + drag_args[0]);
    ASSERT_TRUE(source.window);
    xdotool(display(), {"windowmove", "--sync", std::to_string(source.window), "1250", "100"});
    const auto [from_x, from_y] = centre(x11().geometry(source.window));

    // The same drag onto another program is taken there, so the drag itself works.
    const auto [target_x, target_y] = centre(x11().geometry(target.window));
    drag(display(), from_x, from_y, target_x, target_y);
    EXPECT_TRUE(eventually([&] { return read_file(target.log).find(drag_args[1]) != std::string::npos; }, 10s))
        << read_file(target.log) << read_file(source.log);

    for (const auto& [to_x, to_y] : drop_points) drag(display(), from_x, from_y, to_x, to_y);
  }
  // Whatever a drop would have started (a navigation, a hand-off, an input)
  // comes before the key pressed after it; the page that hears the key is
  // the page the drops met.
  app->key("Escape");
  EXPECT_EQ(server().wait_report("after-drops"), server().origin() + "/") << app->output();

  EXPECT_EQ(server().reports("loaded").size(), 1u) << ::testing::PrintToString(server().reports("loaded"));
  EXPECT_FALSE(server().was_requested("/gesleept"));
  EXPECT_TRUE(app->launches().empty()) << ::testing::PrintToString(app->launches());
  EXPECT_TRUE(server().reports("drag-event").empty()) << ::testing::PrintToString(server().reports("drag-event"));
  EXPECT_TRUE(server().reports("inserted").empty()) << ::testing::PrintToString(server().reports("inserted"));
  EXPECT_EQ(app->windows().size(), 1u);
}

TEST_F(ShellDefaults, ASecondLaunchBringsTheRunningWindowToTheFront) {
  // A session bus of this test's own: the app is one per user on a bus.
  const SessionBus bus(scratch() / "bus");
  const std::string& address = bus.address();
  ASSERT_FALSE(address.empty()) << bus.log();

  server().page("/", html_page("", "<script>report('loaded', 'ja')</script>"));
  auto first = start_app({.env = {{"DBUS_SESSION_BUS_ADDRESS", address}}});
  ASSERT_TRUE(server().wait_report("loaded")) << first->output();
  const auto window = first->wait_window();
  ASSERT_TRUE(window);

  // Another program's window over it, with the focus.
  Other cover = start_other({"target"}, "cover");
  ASSERT_TRUE(cover.window);
  xdotool(display(), {"windowfocus", "--sync", std::to_string(cover.window)});
  ASSERT_TRUE(stacked_above(display(), cover.window, *window));

  auto second = start_app({.env = {{"DBUS_SESSION_BUS_ADDRESS", address}}});
  EXPECT_EQ(second->wait_exit(20s), 0) << second->output();
  EXPECT_TRUE(eventually([&] { return stacked_above(display(), *window, cover.window); }, 10s));
  EXPECT_TRUE(eventually([&] { return focused_window(display()) == *window; }, 10s));

  EXPECT_TRUE(first->running());
  EXPECT_EQ(first->windows().size(), 1u);
  EXPECT_EQ(server().reports("loaded").size(), 1u);
}

}  // namespace
}  // namespace e2e
