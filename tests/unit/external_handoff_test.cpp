// The hand-off against a default handler of the test's own, registered the
// way a browser registers itself: a desktop entry and mimeapps.list. Each
// case runs in a fresh process of its own (GLib reads the user's folders
// once per process), without a display, so without an activation token.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "external_handoff.hpp"
#include "scoped_env.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DefaultHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The case runs again in a child process, which must find the same folder.
    const bool in_child = !GTEST_FLAG_GET(internal_run_death_test).empty();
    m_dir = fs::path(::testing::TempDir()) /
            ("brisvelde-handoff-" + std::to_string(in_child ? getppid() : getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "data/applications");
    fs::create_directories(m_dir / "config");
    const fs::path handler = m_dir / "handler";
    std::ofstream(handler) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$*\" >> '" << calls_file().string()
                           << "'\nsed -n 's/^SigBlk:\\t/blocked /p' /proc/$$/status >> '" << (m_dir / "state").string()
                           << "'\n";
    fs::permissions(handler, fs::perms::owner_all);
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
  void TearDown() override {
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) fs::remove_all(m_dir);
  }

  // Makes this process's desktop the test's own: only its handler is known.
  void use_test_desktop() const {
    setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    setenv("XDG_DATA_DIRS", (m_dir / "none").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (m_dir / "none").c_str(), 1);
    setenv("XDG_CURRENT_DESKTOP", "", 1);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_ACTIVATION_TOKEN"}) {
      unsetenv(name);
    }
  }

  fs::path calls_file() const { return m_dir / "calls"; }
  std::vector<std::string> lines_of(const fs::path& file) const {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Waits for the handlers started so far to have written `n` lines.
  std::vector<std::string> calls(std::size_t n) const {
    for (int i = 0; i < 200 && lines_of(calls_file()).size() < n; ++i) std::this_thread::sleep_for(25ms);
    std::this_thread::sleep_for(100ms);  // and for any line that should not come
    return lines_of(calls_file());
  }
  fs::path dir() const { return m_dir; }

 private:
  fs::path m_dir;
};

TEST_F(DefaultHandler, WebMailAndPhoneAddressesReachTheDefaultHandlerUnchangedAndNothingElseDoes) {
  EXPECT_EXIT(
      {
        use_test_desktop();
        for (const char* address : {"https://elders.example/pad?q=1&r='x y'#deel", "file:///etc/passwd",
                                    "steam://run/1", "http://localhost/", "mailto:info@brisvelde.nl",
                                    "tel:+31201234567", "brisvelde-asset://app/index.html"}) {
          brisvelde::hand_off(*url::parse(address));
          // Handlers run side by side; the pause keeps their lines in order.
          std::this_thread::sleep_for(150ms);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The address as the app serializes it, one argument.
  const std::string web = url::href(*url::parse("https://elders.example/pad?q=1&r='x y'#deel"));
  EXPECT_EQ(calls(4), (std::vector<std::string>{"1|" + web, "1|http://localhost/", "1|mailto:info@brisvelde.nl",
                                                "1|tel:+31201234567"}));
}

TEST_F(DefaultHandler, TextThatCouldBeTakenForAnOptionOrAFileIsNeverHandedOver) {
  EXPECT_EXIT(
      {
        use_test_desktop();
        for (const char* text : {"-x", "--help", "", " https://elders.example/", "/etc/passwd", "\xC3\xA9:x"}) {
          brisvelde::open_externally(text);
        }
        brisvelde::open_externally("https://elders.example/daarna");
        std::this_thread::sleep_for(500ms);  // the start runs on, unwaited
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(calls(1), std::vector<std::string>{"1|https://elders.example/daarna"});
}

TEST_F(DefaultHandler, TheHandlerStartsWithNoSignalBlockedWhateverTheAppBlocks) {
  EXPECT_EXIT(
      {
        use_test_desktop();
        sigset_t usr2;
        sigemptyset(&usr2);
        sigaddset(&usr2, SIGUSR2);
        sigprocmask(SIG_BLOCK, &usr2, nullptr);
        brisvelde::open_externally("https://elders.example/");
        std::this_thread::sleep_for(500ms);  // the start runs on, unwaited
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ASSERT_EQ(calls(1).size(), 1u);
  EXPECT_EQ(lines_of(dir() / "state"), std::vector<std::string>{"blocked 0000000000000000"});
}

TEST_F(DefaultHandler, NoHandlerForTheSchemeDropsTheAddressQuickly) {
  fs::remove(dir() / "config/mimeapps.list");
  fs::remove(dir() / "data/applications/stand-in.desktop");
  EXPECT_EXIT(
      {
        use_test_desktop();
        const auto started = std::chrono::steady_clock::now();
        brisvelde::open_externally("https://elders.example/");
        std::exit(std::chrono::steady_clock::now() - started < brisvelde::HANDOFF_DEADLINE ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(calls(0).empty());
}

}  // namespace
