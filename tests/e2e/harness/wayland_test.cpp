/*
 * Gives each test a compositor, session bus and home folder under one scratch folder, with one
 * HTTPS server for the whole test program. SetUp brings these up, start_app joins their addresses
 * into the app's environment, and WaylandApp then observes the app through sway's window list and
 * the files written during the run. WaylandApp refers to the fixture's Sway, so it must not be
 * used after TearDown.
 */
#include "wayland_test.hpp"

#include <unistd.h>

#include <iostream>
#include <sstream>
#include <thread>

#include "default_handler.hpp"
#include "test_certificate.hpp"

namespace e2e {
namespace fs = std::filesystem;

namespace {

HttpsServer& suite_server() {
  // Initialised on the first call; if that throws, the next call tries again. The object is never
  // deleted, so no destructor runs at exit.
  static HttpsServer* server = [] {
    make_certificate(BRISVELDE_TEST_TLS_DIR);
    auto* created =
        new HttpsServer(fs::path(BRISVELDE_TEST_TLS_DIR) / "cert.pem", fs::path(BRISVELDE_TEST_TLS_DIR) / "key.pem");
    created->start();
    return created;
  }();
  return *server;
}

}  // namespace

WaylandApp::WaylandApp(Process process, fs::path log, fs::path launches, Sway& sway)
    : m_process(std::move(process)), m_log(std::move(log)), m_launches(std::move(launches)), m_sway(sway) {}

std::string WaylandApp::output() const { return read_file(m_log); }

std::vector<View> WaylandApp::windows() {
  std::vector<View> mine;
  for (const View& v : m_sway.views()) {
    // sway lists the windows of every client, so other programs started by the test are filtered
    // out here.
    if (v.pid == pid()) mine.push_back(v);
  }
  return mine;
}

std::optional<View> WaylandApp::wait_window(std::chrono::milliseconds timeout) {
  std::vector<View> shown;
  // The wait also ends when the app exits, so a crash at startup gives nullopt at once, not after
  // the full timeout.
  if (!eventually([&] { return !(shown = windows()).empty() || !running(); }, timeout) || shown.empty()) {
    return std::nullopt;
  }
  return shown.front();
}

std::vector<std::string> WaylandApp::launches() const { return recorded_launches(m_launches); }
std::vector<std::string> WaylandApp::launch_tokens() const { return recorded_tokens(m_launches); }

void WaylandApp::click(const std::string& where, int button) {
  const auto window = wait_window();
  if (!window) return;
  int x = 0, y = 0, view_height = 0;
  std::istringstream(where) >> x >> y >> view_height;
  // The web view fills the window below the menu bar, so its top is the
  // window's bottom less its height.
  const int view_top = window->rect.y + window->rect.height - view_height;
  // For a window at y 100 that is 700 high, a view height of 660 puts the view's top at 140, so
  // page y 20 is clicked at 160.
  m_sway.pointer().click(window->rect.x + x, view_top + y, button);
}

void WaylandApp::keys(const std::vector<std::string>& wtype_args) { m_sway.wtype(wtype_args); }

void WaylandApp::close_window() {
  // The con_id criterion picks a single window; a pid criterion would close all of the app's
  // windows.
  if (const auto window = wait_window()) m_sway.command("[con_id=" + std::to_string(window->id) + "] kill");
}

void WaylandTest::SetUp() {
  suite_server();
  // Short: sockets live in here, and their paths may not be long.
  static int counter = 0;
  // The process id keeps test programs running side by side apart, the counter the tests within
  // one.
  m_scratch = fs::temp_directory_path() / ("bw-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
  fs::remove_all(m_scratch);
  fs::create_directories(home());
  m_sway = std::make_unique<Sway>(m_scratch / "sway");

  // A session bus of the test's own: with it, the app registers under its
  // application id, which GTK gives the compositor as the window's app id.
  m_bus.emplace(m_scratch / "bus");
  ASSERT_FALSE(m_bus->address().empty()) << m_bus->log();
  m_desktop = desktop_without_installed_programs(m_scratch / "desktop");
}

void WaylandTest::TearDown() {
  // TearDown runs even when SetUp failed, so there may be no sway to ask. The screenshot needs it
  // still running, hence before the reset.
  if (HasFailure() && m_sway) {
    m_sway->screenshot(m_scratch / "failure.png");
    std::cerr << "sway's log and a screenshot are in " << m_scratch << "\n";
  }
  m_sway.reset();
  m_bus.reset();
  // Removed last, once sway and the bus, whose files are in it, are gone; a failed test keeps its
  // folder.
  if (!HasFailure()) fs::remove_all(m_scratch);
}

HttpsServer& WaylandTest::server() { return suite_server(); }

std::unique_ptr<WaylandApp> WaylandTest::start_app(const std::map<std::string, std::string>& extra) {
  register_recording_handler(home() / ".local/share", home() / ".config");
  // A number for each start keeps the logs and launch records of two apps in one test apart.
  const std::string n = std::to_string(++m_started);
  const fs::path log = m_scratch / ("app-" + n + ".log");
  const fs::path launches = m_scratch / ("launches-" + n + ".txt");
  std::map<std::string, std::string> env = sway().client_env();
  // insert leaves existing keys alone, so client_env wins over this list, and this list over
  // m_desktop below. Empty values remove a variable, which lets the XDG folders fall back to their
  // defaults under HOME.
  env.insert({{"GDK_BACKEND", "wayland"},
              {"HOME", home().string()},
              {"XDG_DATA_HOME", ""},
              {"XDG_CACHE_HOME", ""},
              {"XDG_CONFIG_HOME", ""},
              {"XDG_DOWNLOAD_DIR", ""},
              {"XDG_ACTIVATION_TOKEN", ""},
              {"DESKTOP_STARTUP_ID", ""},
              {"DBUS_SESSION_BUS_ADDRESS", m_bus->address()},
              {"GTK_A11Y", "none"},
              {"NO_AT_BRIDGE", "1"},
              {"GSETTINGS_BACKEND", "memory"},
              {"BRISVELDE_TEST_LAUNCHES", launches.string()},
              // The test build's home address is on the port the server took.
              {"BRISVELDE_TEST_HOME_PORT", std::to_string(server().port())}});
  env.insert(m_desktop.begin(), m_desktop.end());
  // Assignment, unlike insert, replaces: a test passing GTK_A11Y with another value overrides the
  // "none" above.
  for (const auto& [k, v] : extra) env[k] = v;
  auto process = Process::spawn({BRISVELDE_TEST_APP}, env, log);
  return std::make_unique<WaylandApp>(std::move(process), log, launches, sway());
}

Process WaylandTest::start_client(const std::vector<std::string>& argv, const std::string& name) {
  auto env = sway().client_env();
  env["GDK_BACKEND"] = "wayland";
  env["DBUS_SESSION_BUS_ADDRESS"] = "";
  env["GTK_A11Y"] = "none";
  return Process::spawn(argv, env, m_scratch / (name + ".log"));
}

}  // namespace e2e
