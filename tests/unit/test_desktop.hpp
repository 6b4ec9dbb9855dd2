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
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$*\" >> '" << calls_file().string()
                           << "'\nsed -n 's/^SigBlk:\\t/blocked /p' /proc/$$/status >> '" << (m_dir / "state").string()
                           << "'\n";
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
  // Waits for the handlers started so far to have written `n` lines, each
  // "<argument count>|<arguments>".
  std::vector<std::string> calls(std::size_t n) const {
    using namespace std::chrono_literals;
    for (int i = 0; i < 200 && lines_of(calls_file()).size() < n; ++i) std::this_thread::sleep_for(25ms);
    std::this_thread::sleep_for(100ms);  // and for any line that should not come
    return lines_of(calls_file());
  }

 private:
  std::filesystem::path m_dir;
};

}  // namespace unit
