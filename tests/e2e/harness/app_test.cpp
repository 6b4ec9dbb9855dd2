#include "app_test.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "default_handler.hpp"
#include "test_certificate.hpp"

extern char** environ;

namespace e2e {
namespace fs = std::filesystem;

namespace {

// Starts Xvfb on the first free display and answers its name.
std::string start_xvfb(pid_t* out_pid) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  std::string fd_arg = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd_arg, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int rc = posix_spawnp(out_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) throw std::runtime_error("cannot start Xvfb");
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not report a display");
  return ":" + number;
}

struct Suite {
  pid_t xvfb = -1;
  std::string display;
  std::unique_ptr<X11> x11;
  std::unique_ptr<HttpsServer> server;
};

Suite& suite() {
  static Suite* s = [] {
    auto* created = new Suite;
    created->display = start_xvfb(&created->xvfb);
    created->x11 = std::make_unique<X11>(created->display);
    make_certificate(BRISVELDE_TEST_TLS_DIR);
    created->server = std::make_unique<HttpsServer>(fs::path(BRISVELDE_TEST_TLS_DIR) / "cert.pem",
                                                     fs::path(BRISVELDE_TEST_TLS_DIR) / "key.pem");
    created->server->start();
    std::atexit([] {
      auto& s2 = suite();
      s2.server.reset();
      s2.x11.reset();
      if (s2.xvfb > 0) kill(s2.xvfb, SIGTERM);
    });
    return created;
  }();
  return *s;
}

std::string xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"env", "DISPLAY=" + suite().display, "xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_command(argv);
}

}  // namespace

AppInstance::AppInstance(Process process, fs::path log, fs::path launches, X11& x11)
    : m_process(std::move(process)), m_log(std::move(log)), m_launches(std::move(launches)), m_x11(x11) {}

AppInstance::~AppInstance() {
#if defined(__SANITIZE_ADDRESS__)
  // A killed process reports no leaks; one whose window closes exits
  // normally, and its leak check writes what it found into the log, which
  // the test's TearDown reads.
  if (running()) {
    if (const auto shown = windows(); !shown.empty()) m_x11.request_close(shown.front());
    (void)wait_exit(30s);
  }
#endif
}

std::vector<unsigned long> AppInstance::windows() { return m_x11.windows_of(pid()); }

std::optional<unsigned long> AppInstance::wait_window(std::chrono::milliseconds timeout) {
  if (m_window && !windows().empty()) return m_window;
  if (!eventually([&] { return !windows().empty() || !running(); }, timeout) || windows().empty()) {
    return std::nullopt;
  }
  m_window = windows().front();
  return m_window;
}

std::optional<int> AppInstance::wait_exit(std::chrono::milliseconds timeout) { return m_process.wait(timeout); }

std::string AppInstance::output() const { return read_file(m_log); }

std::vector<std::string> AppInstance::launches() const { return recorded_launches(m_launches); }

std::vector<pid_t> AppInstance::handler_pids() const { return recorded_handler_pids(m_launches); }

std::vector<std::string> AppInstance::launch_tokens() const { return recorded_tokens(m_launches); }

void AppInstance::close_window() {
  if (auto w = wait_window()) m_x11.request_close(*w);
}

void AppInstance::click(const std::string& where, int button, const std::string& modifiers) {
  auto w = wait_window();
  if (!w) return;
  int x = 0, y = 0, view_height = 0;
  std::istringstream(where) >> x >> y >> view_height;
  const Geometry g = m_x11.geometry(*w);
  // The web view fills the window below anything the shell puts above it
  // (a menu bar), so its top is the window's bottom less its height.
  const int view_top = g.y + g.height - view_height;
  const std::string sx = std::to_string(g.x + x), sy = std::to_string(view_top + y);
  // "--sync" waits for the pointer to move, which it never does when it is
  // there already: xdotool then gives up only after seconds.
  if (xdotool({"getmouselocation", "--shell"}).find("X=" + sx + "\nY=" + sy + "\n") == std::string::npos) {
    xdotool({"mousemove", "--sync", sx, sy});
  }
  if (!modifiers.empty()) xdotool({"keydown", modifiers});
  xdotool({"click", std::to_string(button)});
  if (!modifiers.empty()) xdotool({"keyup", modifiers});
}

void AppInstance::key(const std::string& keys) {
  if (auto w = wait_window()) {
    const Geometry g = m_x11.geometry(*w);
    xdotool({"mousemove", std::to_string(g.x + g.width / 2), std::to_string(g.y + g.height - 5)});
    xdotool({"windowfocus", "--sync", std::to_string(*w)});
  }
  xdotool({"key", "--clearmodifiers", keys});
}

void AppInstance::press(const std::string& keys) { xdotool({"key", keys}); }

void AppInstance::type(const std::string& text) { xdotool({"type", "--delay", "20", text}); }

void AppTest::SetUp() {
  suite();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  m_scratch = fs::temp_directory_path() / ("brisvelde-e2e-" + std::to_string(getpid()) + "-" + info->name());
  fs::remove_all(m_scratch);
  fs::create_directories(home());
  register_recording_handler(home() / ".local/share", home() / ".config");
  m_desktop = desktop_without_installed_programs(m_scratch / "desktop");
  fs::create_directories(m_scratch / "runtime");
  fs::permissions(m_scratch / "runtime", fs::perms::owner_all);
}

void AppTest::TearDown() {
  // What the sanitizers found in any program the test started; the test's
  // own process reports on its own.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(m_scratch, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("app-") || !name.ends_with(".log")) continue;
    const std::string log = read_file(entry.path());
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "LeakSanitizer has encountered",
                             "runtime error:"}) {
      if (const auto at = log.find(mark); at != std::string::npos) {
        ADD_FAILURE() << name << ": " << log.substr(at > 200 ? at - 200 : 0, 4000);
        break;
      }
    }
  }
  if (!HasFailure()) fs::remove_all(m_scratch);
}

HttpsServer& AppTest::server() { return *suite().server; }
X11& AppTest::x11() { return *suite().x11; }
const std::string& AppTest::display() { return suite().display; }

std::unique_ptr<AppInstance> AppTest::start_app(AppOptions options) {
  const fs::path home_dir = options.home.value_or(home());
  static int counter = 0;
  const std::string n = std::to_string(++counter);
  const fs::path log = m_scratch / ("app-" + n + ".log");
  const fs::path launches = m_scratch / ("launches-" + n + ".txt");
  std::map<std::string, std::string> env = {
      {"DISPLAY", display()},
      {"WAYLAND_DISPLAY", ""},
      {"HOME", home_dir.string()},
      {"XDG_DATA_HOME", ""},
      {"XDG_CACHE_HOME", ""},
      {"XDG_CONFIG_HOME", ""},
      {"XDG_DOWNLOAD_DIR", ""},
      {"XDG_RUNTIME_DIR", (m_scratch / "runtime").string()},
      {"DBUS_SESSION_BUS_ADDRESS", ""},
      {"GTK_A11Y", "none"},
      {"NO_AT_BRIDGE", "1"},
      {"GSETTINGS_BACKEND", "memory"},
      {"BRISVELDE_TEST_LAUNCHES", launches.string()},
      // The test build's home address is on the port the server took.
      {"BRISVELDE_TEST_HOME_PORT", std::to_string(server().port())},
  };
  env.insert(m_desktop.begin(), m_desktop.end());
  for (const auto& [k, v] : options.env) env[k] = v;
  // The user's browser is the recorder, wherever this app looks for it.
  const auto folder = [&](const char* name, const char* under_home) {
    return env[name].empty() ? home_dir / under_home : fs::path(env[name]);
  };
  register_recording_handler(folder("XDG_DATA_HOME", ".local/share"), folder("XDG_CONFIG_HOME", ".config"));
  const std::string binary = options.binary.empty() ? std::string(BRISVELDE_TEST_APP) : options.binary;
  std::vector<std::string> argv = {binary};
  // env changes folder and then becomes the app, so the process stays the app's.
  if (options.cwd) argv = {"/usr/bin/env", "--chdir=" + options.cwd->string(), binary};
  auto process = Process::spawn(argv, env, log);
  return std::make_unique<AppInstance>(std::move(process), log, launches, x11());
}

fs::path AppTest::screenshot(const std::string& name) {
  const fs::path out = m_scratch / (name + ".png");
  run_command({"import", "-display", display(), "-window", "root", out.string()});
  return out;
}

}  // namespace e2e
