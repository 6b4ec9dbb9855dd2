// A desktop of a test's own: one stand-in handler, registered the way a
// browser registers itself (a desktop entry and mimeapps.list), that records
// each call. GLib reads the user's folders once per process, so a case uses
// it in a fresh process of its own (a death test) after `use()`.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace unit {

class TestDesktop {
 public:
  // `name` tells the tests apart; parent and child must find the same folder.
  explicit TestDesktop(const std::string& name) {
    const bool in_child = !GTEST_FLAG_GET(internal_run_death_test).empty();
    m_dir = std::filesystem::path(::testing::TempDir()) /
            ("brisvelde-handoff-" + std::to_string(in_child ? getppid() : getpid()) + "-" + name);
    if (in_child) return;
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir / "data/applications");
    std::filesystem::create_directories(m_dir / "config");
    const auto handler = m_dir / "handler";
    // The handler notes the signals it started with, then its call: once a
    // call is seen, its state is there too. It reads them with the shell's
    // own built-ins, because the shell blocks every signal while it starts a
    // command, and a command started to read them could see that instead.
    std::ofstream(handler) << "#!/bin/sh\n"
                           << "while read -r key value; do\n"
                           << "  [ \"$key\" = SigBlk: ] && echo \"blocked $value\" >> '" << (m_dir / "state").string()
                           << "'\n"
                           << "done < /proc/$$/status\n"
                           << "printf '%s|%s\\n' \"$#\" \"$*\" >> '" << calls_file().string() << "'\n";
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    std::ofstream(m_dir / "data/applications/stand-in.desktop")
        << "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" << handler.string()
        << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;x-scheme-handler/mailto;"
           "x-scheme-handler/tel;x-scheme-handler/file;x-scheme-handler/steam;\n";
    std::ofstream(m_dir / "config/mimeapps.list")
        << "[Default Applications]\n"
        << "x-scheme-handler/https=stand-in.desktop\nx-scheme-handler/http=stand-in.desktop\n"
        << "x-scheme-handler/mailto=stand-in.desktop\nx-scheme-handler/tel=stand-in.desktop\n"
        << "x-scheme-handler/steam=stand-in.desktop\n";
  }
  ~TestDesktop() {
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) std::filesystem::remove_all(m_dir);
  }
  TestDesktop(const TestDesktop&) = delete;
  TestDesktop& operator=(const TestDesktop&) = delete;

  // Makes this process's desktop the test's own: only its handler is known.
  void use() const {
    setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    setenv("XDG_DATA_DIRS", (m_dir / "none").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (m_dir / "none").c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "", 1);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_ACTIVATION_TOKEN"}) {
      unsetenv(name);
    }
  }

  std::filesystem::path dir() const { return m_dir; }
  std::filesystem::path calls_file() const { return m_dir / "calls"; }

  static std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Waits until the handlers have written `n` lines, each "<argument
  // count>|<arguments>". The wait is long because the
  // handlers start in the background and a loaded machine running the
  // sanitizer build is slow to start them; a passing case never waits it out.
  // A case's own process waits here before it ends, or the start it asked
  // for may die with it.
  void wait_for_calls(std::size_t n) const {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (lines_of(calls_file()).size() < n && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(25ms);
    }
  }
  // Waits as wait_for_calls, then a moment more for any line that should not
  // come, and returns the lines.
  std::vector<std::string> calls(std::size_t n) const {
    using namespace std::chrono_literals;
    wait_for_calls(n);
    std::this_thread::sleep_for(100ms);
    return lines_of(calls_file());
  }

 private:
  std::filesystem::path m_dir;
};

}  // namespace unit
