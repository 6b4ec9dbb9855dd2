// The fixture for the Wayland leg: a headless sway, a session bus and a
// home folder of each test's own, the suite's HTTPS server, and the app's
// test build started as a real Wayland client.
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
#include "sway.hpp"

namespace e2e {

using namespace std::chrono_literals;

class WaylandApp {
 public:
  WaylandApp(Process process, std::filesystem::path log, std::filesystem::path launches, Sway& sway);
  WaylandApp(const WaylandApp&) = delete;
  WaylandApp& operator=(const WaylandApp&) = delete;

  [[nodiscard]] pid_t pid() const { return m_process.pid(); }
  bool running() { return m_process.running(); }
  std::optional<int> wait_exit(std::chrono::milliseconds timeout = 30s) { return m_process.wait(timeout); }
  std::string output() const;
  // The app's windows as the compositor sees them.
  std::vector<View> windows();
  // The main window, once it is mapped.
  std::optional<View> wait_window(std::chrono::milliseconds timeout = 30s);
  // The recording handler's calls ("open <address>") and tokens, in order.
  std::vector<std::string> launches() const;
  std::vector<std::string> launch_tokens() const;

  // A real click through the virtual pointer at what the page's locate()
  // reported: "x y innerHeight", in the web view's coordinates; button 3
  // is the right one.
  void click(const std::string& where, int button = 1);
  // Keys through the virtual keyboard, e.g. {"-M", "ctrl", "q", "-m", "ctrl"}.
  void keys(const std::vector<std::string>& wtype_args);
  // Asks the window to close, as its close button would.
  void close_window();

 private:
  Process m_process;
  std::filesystem::path m_log;
  std::filesystem::path m_launches;
  Sway& m_sway;
};

class WaylandTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static HttpsServer& server();
  Sway& sway() { return *m_sway; }
  std::filesystem::path scratch() const { return m_scratch; }
  std::filesystem::path home() const { return m_scratch / "home"; }
  // The test's own session bus, which the app is started on.
  [[nodiscard]] const std::string& bus_address() const { return m_bus->address(); }

  // Starts the test build; `env` is added to (or, with an empty value,
  // removed from) its environment.
  std::unique_ptr<WaylandApp> start_app(const std::map<std::string, std::string>& env = {});
  // Starts another program in the compositor, e.g. a window to cover the app's.
  Process start_client(const std::vector<std::string>& argv, const std::string& name);

 private:
  std::filesystem::path m_scratch;
  std::unique_ptr<Sway> m_sway;
  std::optional<SessionBus> m_bus;
  std::map<std::string, std::string> m_desktop;  // the machine's shared folders, without its programs
  int m_started = 0;
};

}  // namespace e2e
