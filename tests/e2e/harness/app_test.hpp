// The fixture for end-to-end tests: one Xvfb and one HTTPS server for the
// test process, and the app's test build started as a real process with its
// own home folder.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "https_server.hpp"
#include "own_desktop.hpp"
#include "process.hpp"
#include "x11.hpp"

namespace e2e {

using namespace std::chrono_literals;

class AppInstance {
 public:
  AppInstance(Process process, std::filesystem::path log, std::filesystem::path launches, X11& x11);
  // Ends the app if it still runs: killed, or in a sanitizer build closed as
  // a user would, so that its leak check runs.
  ~AppInstance();
  AppInstance(const AppInstance&) = delete;
  AppInstance& operator=(const AppInstance&) = delete;

  [[nodiscard]] pid_t pid() const { return m_process.pid(); }
  // The app's main window, once it is mapped.
  std::optional<unsigned long> wait_window(std::chrono::milliseconds timeout = 30s);
  std::vector<unsigned long> windows();
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 30s);
  bool running() { return m_process.running(); }
  // Everything the app wrote to standard output and error.
  std::string output() const;
  // The recording handler's calls, one line each ("open <address>").
  std::vector<std::string> launches() const;
  // The activation tokens it got, a line a call:
  // "XDG_ACTIVATION_TOKEN=<token> DESKTOP_STARTUP_ID=<token>".
  std::vector<std::string> launch_tokens() const;
  // The recording handlers' process ids, in the order they were started.
  std::vector<pid_t> handler_pids() const;
  void close_window();

  // Real input through XTest. `where` is what the page's locate() reported:
  // "x y innerHeight", a point in the web view's own coordinates.
  void click(const std::string& where, int button = 1, const std::string& modifiers = "");
  void key(const std::string& keys);
  // Keys to whatever has the keyboard now (an open menu), without focusing
  // the window first.
  void press(const std::string& keys);
  void type(const std::string& text);

 private:
  Process m_process;
  std::filesystem::path m_log;
  std::filesystem::path m_launches;
  X11& m_x11;
  std::optional<unsigned long> m_window;
};

struct AppOptions {
  std::map<std::string, std::string> env;  // added to, or (empty value) removed from, the app's environment
  std::optional<std::filesystem::path> home;  // reuse a home folder, e.g. across restarts
  std::string binary;                         // another build of the app; default the test build
  std::optional<std::filesystem::path> cwd;   // the app's working folder; default the test's own
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static HttpsServer& server();
  static X11& x11();
  static const std::string& display();

  std::unique_ptr<AppInstance> start_app(AppOptions options = {});
  // A folder of this test's own, removed afterwards.
  std::filesystem::path scratch() const { return m_scratch; }
  std::filesystem::path home() const { return m_scratch / "home"; }
  // Saves a screenshot of the whole screen into the test's log folder.
  std::filesystem::path screenshot(const std::string& name);

 private:
  std::filesystem::path m_scratch;
  std::map<std::string, std::string> m_desktop;  // the machine's shared folders, without its programs
};

}  // namespace e2e
