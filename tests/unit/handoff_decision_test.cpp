// Which refused requests the app hands to the desktop: only those that
// carry the allowance of the user's input, and never one that would leave
// the window empty (the elsewhere page offers it instead). A stand-in default
// handler records each hand-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "navigation_request.hpp"
#include "new_window.hpp"
#include "test_desktop.hpp"

namespace {

class HandOffDecision : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  unit::TestDesktop desktop{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(HandOffDecision, NavigationsAreHandedOffOnlyWithTheAllowanceAndAPageToStayOn) {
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
  // Each case refuses an address of its own, so the handler's calls tell
  // which cases were handed off.
  const auto address = [](std::size_t i) { return "https://elders.example/pad?geval=" + std::to_string(i); };
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].handed_off) expected.push_back("1|" + address(i));
  }
  EXPECT_EXIT(
      {
        desktop.use();
        bool all_refused = true;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
          const Case& c = cases[i];
          all_refused = all_refused && !brisvelde::on_navigation_request(shell::NavigationRequest{
                                           *url::parse(address(i)), c.user_initiated, c.is_redirect,
                                           c.leaves_window_empty});
        }
        desktop.wait_for_calls(expected.size());
        std::exit(all_refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  auto calls = desktop.calls(expected.size());
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls, expected);
}

TEST_F(HandOffDecision, AWindowRequestIsHandedOffOnlyWithTheAllowance) {
  EXPECT_EXIT(
      {
        desktop.use();
        const brisvelde::NewWindowHandler handler{shell::AppHandle{}};
        const bool refused =
            handler(shell::NewWindowRequest{*url::parse("mailto:zonder@elders.example"), {}, false}) ==
                shell::NewWindowResponse::refuse &&
            handler(shell::NewWindowRequest{*url::parse("mailto:iemand@elders.example"), {}, true}) ==
                shell::NewWindowResponse::refuse &&
            handler(shell::NewWindowRequest{*url::parse("ftp://elders.example/"), {}, true}) ==
                shell::NewWindowResponse::refuse;
        desktop.wait_for_calls(1);  // the start runs on in the background
        std::exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(desktop.calls(1), std::vector<std::string>{"1|mailto:iemand@elders.example"});
}

}  // namespace
