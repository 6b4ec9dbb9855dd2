#include "shell/input_allowance.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A script of what the shell sees, one letter a step: 'p' a press the
// toolkit delivered, 'n' a trusted press reaching the page, 'g' a decision
// with the user's gesture, 's' one without, 'd' a new top-level document.
// Each decision that carries the allowance is refused (and so spends it).
// The result lists, per decision, whether it carried the allowance.
std::string run(const std::string& steps) {
  shell::InputAllowance allowance;
  std::string carried;
  for (const char step : steps) {
    switch (step) {
      case 'p': allowance.press_seen(); break;
      case 'n': allowance.press_reached_page(); break;
      case 'd': allowance.document_replaced(); break;
      case 'g':
      case 's': {
        const bool carries = allowance.carries(step == 'g');
        if (carries) allowance.spend();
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
                      Case{"presses faster than the page: each reaches it in turn", "ppngng", "11"},
                      Case{"the page's notice alone allows nothing", "ng", "0"},
                      Case{"a press that never reached the page allows nothing", "pg", "0"},
                      Case{"a decision without the gesture neither carries nor spends", "pnsg", "01"},
                      Case{"a new document ends the press's allowance", "pndg", "0"},
                      Case{"a menu key's press is claimed by the next notice only", "ppngng", "11"},
                      Case{"two notices for one press: the second allows nothing", "pngng", "10"}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string("case") + std::to_string(p.index); });

TEST(InputAllowance, UnclaimedPressesAreForgottenBeyondABound) {
  shell::InputAllowance allowance;
  for (int i = 0; i < 1000; ++i) allowance.press_seen();
  int carried = 0;
  for (int i = 0; i < 1000; ++i) {
    allowance.press_reached_page();
    if (allowance.carries(true)) {
      ++carried;
      allowance.spend();
    }
  }
  EXPECT_EQ(carried, 64);
}

}  // namespace
