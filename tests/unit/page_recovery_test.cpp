#include "core/page_recovery.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using shell::AfterProcessEnd;
using Clock = std::chrono::steady_clock;

TEST(AfterProcessEnd, ReloadsOnceThenShowsTheErrorPageWithinTheGrace) {
  const Clock::time_point now{1000s};
  struct Case {
    std::optional<Clock::time_point> last_reload;
    bool ended_by_shell;
    AfterProcessEnd expected;
  };
  const Case cases[] = {
      {std::nullopt, false, AfterProcessEnd::reload},
      {now - 1s, false, AfterProcessEnd::show_error_page},
      {now - 59s, false, AfterProcessEnd::show_error_page},
      {now - 60s, false, AfterProcessEnd::reload},
      {now - 3600s, false, AfterProcessEnd::reload},
      // A hang is never reloaded by itself.
      {std::nullopt, true, AfterProcessEnd::show_error_page},
      {now - 3600s, true, AfterProcessEnd::show_error_page},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_reload ? (now - *c.last_reload).count() : -1);
    SCOPED_TRACE(c.ended_by_shell);
    EXPECT_EQ(shell::after_process_end(c.last_reload, now, c.ended_by_shell), c.expected);
  }
}

}  // namespace
