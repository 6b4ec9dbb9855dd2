#include "shell/input_allowance.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A script of what the shell sees, one letter a step: 'p' a press the
// toolkit delivered, 'n' a trusted press reaching the page, 'g' a request
// with the user's gesture that is refused, 'a' a navigation with the
// gesture that is allowed, 'r' a redirect hop with the gesture that is
// refused, 's' a request without the gesture, 'd' a new top-level document,
// 't' two seconds passing. The result lists, per refused request, whether
// it carried the allowance (and so spent it).
std::string run(const std::string& steps) {
  shell::InputAllowance allowance;
  auto now = shell::InputAllowance::Clock::time_point{} + std::chrono::hours(1);
  std::string carried;
  for (const char step : steps) {
    switch (step) {
      case 'p': allowance.press_seen(); break;
      case 'n': allowance.press_reached_page(now); break;
      case 'd': allowance.document_replaced(); break;
      case 't': now += std::chrono::seconds(2); break;
      case 'a':
        if (allowance.carries(true, false, now)) allowance.taken_by_navigation(now);
        break;
      case 'g':
      case 'r':
      case 's': {
        const bool redirect = step == 'r';
        const bool carries = allowance.carries(step != 's', redirect, now);
        if (carries) allowance.spend(redirect, now);
        carried += carries ? '1' : '0';
        break;
      }
      default: ADD_FAILURE() << "unknown step " << step;
    }
  }
  return carried;
}

struct Case {
  const char* what;
  const char* steps;
  const char* carried;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.steps; }

class InputAllowanceCases : public ::testing::TestWithParam<Case> {};

TEST_P(InputAllowanceCases, AllowsOneRefusedRequestPerPress) {
  EXPECT_EQ(run(GetParam().steps), GetParam().carried) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Script, InputAllowanceCases,
    ::testing::Values(Case{"nothing pressed", "ggg", "000"},
                      Case{"one press, five requests", "pnggggg", "10000"},
                      Case{"two presses, each with its request", "pngpng", "11"},
                      Case{"presses faster than the page: each has its one", "ppnngg", "11"},
                      Case{"presses faster than the page, five requests each", "ppnngggggggggg", "1100000000"},
                      Case{"the page's notice alone allows nothing", "ng", "0"},
                      Case{"a press that never reached the page allows nothing", "pg", "0"},
                      Case{"a decision without the gesture neither carries nor spends", "pnsg", "01"},
                      Case{"a press's allowance closes after a second", "pntg", "0"},
                      Case{"a new document ends the press's allowance", "pndg", "0"},
                      Case{"a menu key's press is claimed by the next notice only", "ppng", "1"},
                      Case{"two notices for one press: the second allows nothing", "pngng", "10"},
                      Case{"an allowed navigation takes the press's one", "pnag", "0"},
                      Case{"its redirect hop carries it on, however late", "pnatr", "1"},
                      Case{"and only once", "pnarr", "10"}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string("case") + std::to_string(p.index); });

TEST(InputAllowance, UnclaimedPressesAreForgottenBeyondABound) {
  shell::InputAllowance allowance;
  for (int i = 0; i < 1000; ++i) allowance.press_seen();
  int carried = 0;
  const auto now = shell::InputAllowance::Clock::now();
  for (int i = 0; i < 1000; ++i) {
    allowance.press_reached_page(now);
    if (allowance.carries(true, false, now)) {
      ++carried;
      allowance.spend(false, now);
    }
  }
  EXPECT_EQ(carried, 64);
}

}  // namespace
