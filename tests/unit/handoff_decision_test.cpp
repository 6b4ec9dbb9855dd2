// What the app answers to refused requests: a hand-off only for what the
// user's own input asked for, never for a load that would leave the window
// empty (the elsewhere page offers it instead), and only for web, mail and
// telephone addresses. The shell carries the answer out.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "handoff_decision.hpp"
#include "navigation_request.hpp"
#include "new_window.hpp"

namespace {

// The address a decision hands off, or "" when it hands off nothing.
template <typename Decision>
std::string handed_off(const Decision& decision) {
  const auto* away = std::get_if<shell::HandOff>(&decision);
  return away ? url::href(away->address) : std::string();
}

TEST(HandOffDecision, NavigationsAreHandedOffOnlyWithTheAllowanceAndAPageToStayOn) {
  struct Case {
    bool user_initiated, is_redirect, leaves_window_empty;
    bool handed_off;
  };
  const Case cases[] = {
      {true, false, false, true},    // the user's click on a page of the site (or the elsewhere page)
      {true, true, false, true},     // a redirect of it
      {false, false, false, false},  // the page's own, or a click that already had its one
      {false, true, false, false},
      {true, true, true, false},     // the redirect of a retry from one of the app's pages
      {false, true, true, false},    // the redirect of the start-up load
      {false, false, true, false},
  };
  const auto away = *url::parse("https://elders.example/pad?geval=1");
  for (const Case& c : cases) {
    const auto decision = brisvelde::on_navigation_request(
        shell::NavigationRequest{away, c.user_initiated, c.is_redirect, c.leaves_window_empty});
    EXPECT_FALSE(std::holds_alternative<shell::Allow>(decision));
    // The home site loads, whoever asks.
    EXPECT_TRUE(std::holds_alternative<shell::Allow>(brisvelde::on_navigation_request(shell::NavigationRequest{
        *url::parse("https://localhost:1/"), c.user_initiated, c.is_redirect, c.leaves_window_empty})));
    EXPECT_EQ(handed_off(decision), c.handed_off ? url::href(away) : "")
        << c.user_initiated << c.is_redirect << c.leaves_window_empty;
  }
}

TEST(HandOffDecision, OnlyWebMailAndPhoneAddressesAreHandedOff) {
  struct Case {
    const char* address;
    bool handed_off;
  };
  static constexpr Case cases[] = {
      {"https://elders.example/pad?q=1&r='x y'#deel", true},
      {"http://elders.example/", true},
      {"mailto:info@brisvelde.nl", true},
      {"tel:+31201234567", true},
      {"file:///etc/passwd", false},
      {"steam://run/1", false},
      {"brisvelde-asset://app/index.html", false},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) {
    const auto address = *url::parse(c.address);
    EXPECT_EQ(handed_off(brisvelde::refuse_or_hand_off(address)), c.handed_off ? url::href(address) : "")
        << c.address;
  }
}

TEST(HandOffDecision, AWindowRequestLoadsTheSiteHereAndHandsOffTheRestOnlyWithTheAllowance) {
  // The test build's home site.
  const auto site = *url::parse("https://localhost:1/nieuws");
  const auto here = brisvelde::on_new_window_request(shell::NewWindowRequest{site, {}, false});
  ASSERT_TRUE(std::holds_alternative<shell::LoadInWindow>(here));
  EXPECT_EQ(url::href(std::get<shell::LoadInWindow>(here).address), url::href(site));

  const auto mail = *url::parse("mailto:iemand@elders.example");
  EXPECT_EQ(handed_off(brisvelde::on_new_window_request(shell::NewWindowRequest{mail, {}, true})),
            "mailto:iemand@elders.example");
  EXPECT_TRUE(std::holds_alternative<shell::Refuse>(
      brisvelde::on_new_window_request(shell::NewWindowRequest{mail, {}, false})));
  EXPECT_TRUE(std::holds_alternative<shell::Refuse>(
      brisvelde::on_new_window_request(shell::NewWindowRequest{*url::parse("ftp://elders.example/"), {}, true})));
}

}  // namespace
