// Which refused requests the app hands to the desktop: only those that
// carry the allowance of the user's input, and never one that would leave
// the window empty (the elsewhere page offers it instead). The test build's
// launcher records each hand-off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "navigation_guard.hpp"
#include "new_window.hpp"
#include "scoped_env.hpp"

namespace {

namespace fs = std::filesystem;

class HandOffDecision : public ::testing::Test {
 protected:
  void SetUp() override {
    m_file = fs::temp_directory_path() /
             ("handoff-decision-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove(m_file);
    m_env.set("BRISVELDE_TEST_LAUNCHES", m_file.string());
    m_env.set("BRISVELDE_TEST_LAUNCHER_MODE", std::nullopt);
  }
  void TearDown() override { fs::remove(m_file); }

  std::vector<std::string> launches() const {
    std::ifstream in(m_file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  fs::path m_file;
  unit::ScopedEnv m_env;
};

TEST_F(HandOffDecision, NavigationsAreHandedOffOnlyWithTheAllowanceAndAPageToStayOn) {
  const auto elsewhere = url::parse("https://elders.example/pad");
  ASSERT_TRUE(elsewhere);
  struct Case {
    bool user_initiated, is_redirect, leaves_window_empty;
    bool handed_off;
  };
  const Case cases[] = {
      {true, false, false, true},   // the user's click on a page of the site (or the elsewhere page)
      {true, true, false, true},    // a redirect of it
      {false, false, false, false}, // the page's own, or a click that already had its one
      {false, true, false, false},
      {true, true, true, false},    // the redirect of a retry from one of the app's pages
      {false, true, true, false},   // the redirect of the start-up load
      {false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.user_initiated << c.is_redirect << c.leaves_window_empty);
    const auto before = launches().size();
    EXPECT_FALSE(brisvelde::on_navigation_request(
        shell::NavigationRequest{*elsewhere, c.user_initiated, c.is_redirect, c.leaves_window_empty}));
    EXPECT_EQ(launches().size() - before, c.handed_off ? 1u : 0u);
  }
  EXPECT_EQ(launches(), (std::vector<std::string>{"open https://elders.example/pad", "open https://elders.example/pad"}));
}

TEST_F(HandOffDecision, AWindowRequestIsHandedOffOnlyWithTheAllowance) {
  const brisvelde::NewWindowHandler handler{shell::AppHandle{shell::GRef<GtkApplication>{}}};
  const auto elsewhere = url::parse("mailto:iemand@elders.example");
  const auto unsupported = url::parse("ftp://elders.example/");
  ASSERT_TRUE(elsewhere && unsupported);
  EXPECT_EQ(handler(shell::NewWindowRequest{*elsewhere, {}, false}), shell::NewWindowResponse::refuse);
  EXPECT_TRUE(launches().empty());
  EXPECT_EQ(handler(shell::NewWindowRequest{*elsewhere, {}, true}), shell::NewWindowResponse::refuse);
  EXPECT_EQ(handler(shell::NewWindowRequest{*unsupported, {}, true}), shell::NewWindowResponse::refuse);
  EXPECT_EQ(launches(), std::vector<std::string>{"open mailto:iemand@elders.example"});
}

}  // namespace
