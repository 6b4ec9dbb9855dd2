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
#include <vector>

#include "toolkit/hand_off.hpp"
#include "url/url.hpp"
#include "test_desktop.hpp"

namespace {

namespace fs = std::filesystem;

class DefaultHandler : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  void use_test_desktop() const { m_desktop.use(); }
  void wait_for_calls(std::size_t n) const { m_desktop.wait_for_calls(n); }
  std::vector<std::string> calls(std::size_t n) const { return m_desktop.calls(n); }
  static std::vector<std::string> lines_of(const fs::path& file) { return unit::TestDesktop::lines_of(file); }
  fs::path dir() const { return m_desktop.dir(); }

 private:
  unit::TestDesktop m_desktop{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(DefaultHandler, AddressesReachTheDefaultHandlerAsOneArgumentAsTheParserWroteThem) {
  // Each as the app serializes it: one argument, whatever it holds, that
  // starts with its scheme, so no handler takes it for an option or a file.
  static constexpr const char* addresses[] = {
      "https://elders.example/pad?q=1&r='x y'#deel",
      "https://elders.example/--help -x;rm$IFS",
      "mailto:info@brisvelde.nl",
      "tel:+31201234567",
  };
  EXPECT_EXIT(
      {
        use_test_desktop();
        std::size_t arrived = 0;
        for (const char* address : addresses) {
          shell::hand_off(nullptr, *url::parse(address));
          // Handlers run side by side; waiting for each keeps their lines in order.
          wait_for_calls(++arrived);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  std::vector<std::string> expected;
  for (const char* address : addresses) expected.push_back("1|" + url::href(*url::parse(address)));
  EXPECT_EQ(calls(std::size(addresses)), expected);
}

TEST_F(DefaultHandler, TheHandlerStartsWithNoSignalBlockedWhateverTheAppBlocks) {
  EXPECT_EXIT(
      {
        use_test_desktop();
        sigset_t usr2;
        sigemptyset(&usr2);
        sigaddset(&usr2, SIGUSR2);
        sigprocmask(SIG_BLOCK, &usr2, nullptr);
        shell::hand_off(nullptr, *url::parse("https://elders.example/"));
        wait_for_calls(1);  // the start runs on in the background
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
        shell::hand_off(nullptr, *url::parse("https://elders.example/"));
        std::exit(std::chrono::steady_clock::now() - started < shell::HAND_OFF_BOUND ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(calls(0).empty());
}

}  // namespace
