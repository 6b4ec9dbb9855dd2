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

#include "external_handoff.hpp"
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

TEST_F(DefaultHandler, WebMailAndPhoneAddressesReachTheDefaultHandlerUnchangedAndNothingElseDoes) {
  struct Case {
    const char* address;
    bool reaches_the_handler;
  };
  static constexpr Case cases[] = {
      {"https://elders.example/pad?q=1&r='x y'#deel", true},
      {"file:///etc/passwd", false},
      {"steam://run/1", false},
      {"http://localhost/", true},
      {"mailto:info@brisvelde.nl", true},
      {"tel:+31201234567", true},
      {"brisvelde-asset://app/index.html", false},
  };
  EXPECT_EXIT(
      {
        use_test_desktop();
        std::size_t arrived = 0;
        for (const Case& c : cases) {
          brisvelde::hand_off(*url::parse(c.address));
          // Handlers run side by side; waiting for each keeps their lines in order.
          if (c.reaches_the_handler) wait_for_calls(++arrived);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The address as the app serializes it, one argument.
  const std::string web = url::href(*url::parse(cases[0].address));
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
        wait_for_calls(1);  // the start runs on in the background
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
        brisvelde::open_externally("https://elders.example/");
        std::exit(std::chrono::steady_clock::now() - started < brisvelde::HANDOFF_DEADLINE ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(calls(0).empty());
}

}  // namespace
