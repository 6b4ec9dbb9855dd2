#include "core/input_allowance.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A script of what the shell sees, one letter a step: 'p' a press the
// toolkit delivered, 'n' a trusted press reaching the page, 'o' the end of
// the earliest press reported that has not ended, 'g' a request with the
// user's gesture that is refused, 'a' a navigation with the gesture that is
// allowed, 'r' a redirect hop with the gesture that is refused, 's' a
// request without the gesture, 'd' a new top-level document. The result
// lists, per refused request, whether it carried the allowance (and so
// spent it).
std::string run(const std::string& steps) {
  shell::InputAllowance allowance;
  int reported = 0, ended = 0;
  std::string carried;
  for (const char step : steps) {
    switch (step) {
      case 'p': allowance.press_seen(); break;
      case 'n': allowance.press_reached_page("doc:" + std::to_string(++reported)); break;
      case 'o': allowance.press_over("doc:" + std::to_string(++ended)); break;
      case 'd': allowance.document_replaced(); break;
      case 'a':
        if (allowance.carries(true, false)) allowance.taken_by_navigation();
        break;
      case 'g':
      case 'r':
      case 's': {
        const bool redirect = step == 'r';
        const bool carries = allowance.carries(step != 's', redirect);
        if (carries) allowance.spend(redirect);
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
                      Case{"two presses, each with its request", "pngopngo", "11"},
                      Case{"presses faster than the page: each has its one", "ppnngg", "11"},
                      Case{"presses faster than the page, five requests each", "ppnngggggggggg", "1100000000"},
                      Case{"the page's notice alone allows nothing", "ng", "0"},
                      Case{"a press that never reached the page allows nothing", "pg", "0"},
                      Case{"a decision without the gesture neither carries nor spends", "pnsg", "01"},
                      Case{"a press allows nothing once it is over", "pnog", "0"},
                      Case{"an unused press does not lend its one to the next", "pnopngg", "10"},
                      Case{"a spent press's end closes nothing of the next", "pngpnog", "11"},
                      Case{"a new document ends the press's allowance", "pndg", "0"},
                      Case{"a menu key's press is claimed by the next notice only", "ppng", "1"},
                      Case{"two notices for one press: the second allows nothing", "pngng", "10"},
                      Case{"an allowed navigation takes the press's one", "pnag", "0"},
                      Case{"its redirect hop carries it on, even after the press is over", "pnaor", "1"},
                      Case{"and only once", "pnarr", "10"}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string("case") + std::to_string(p.index); });

TEST(InputAllowance, UnclaimedAndUnendedPressesAreForgottenBeyondABound) {
  shell::InputAllowance allowance;
  for (int i = 0; i < 1000; ++i) allowance.press_seen();
  for (int i = 0; i < 1000; ++i) allowance.press_reached_page("doc:" + std::to_string(i));
  int carried = 0;
  while (allowance.carries(true, false)) {
    ++carried;
    allowance.spend(false);
  }
  EXPECT_EQ(carried, 64);
}

}  // namespace
