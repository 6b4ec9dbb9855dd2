#include "core/page_recovery.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using shell::AfterProcessEnd;
using shell::ProcessEnd;
using Clock = std::chrono::steady_clock;

TEST(AfterProcessEnd, ACrashReloadsOnceAndEveryOtherEndWaitsForTheUserOnItsOwnPage) {
  const Clock::time_point now{1000s};
  struct Case {
    ProcessEnd why;
    std::optional<Clock::time_point> last_reload;
    AfterProcessEnd expected;
  };
  const Case cases[] = {
      {ProcessEnd::crashed, std::nullopt, AfterProcessEnd::reload},
      {ProcessEnd::crashed, now - 1s, AfterProcessEnd::show_error_page},
      {ProcessEnd::crashed, now - 59s, AfterProcessEnd::show_error_page},
      {ProcessEnd::crashed, now - 60s, AfterProcessEnd::reload},
      {ProcessEnd::crashed, now - 3600s, AfterProcessEnd::reload},
      // A hang is never reloaded by itself.
      {ProcessEnd::ended_by_shell, std::nullopt, AfterProcessEnd::show_error_page},
      {ProcessEnd::ended_by_shell, now - 3600s, AfterProcessEnd::show_error_page},
      // Nor is a page that outgrew the memory bound, and it gets its own
      // words, whether or not the window reloaded a while ago.
      {ProcessEnd::exceeded_memory_limit, std::nullopt, AfterProcessEnd::show_memory_page},
      {ProcessEnd::exceeded_memory_limit, now - 1s, AfterProcessEnd::show_memory_page},
      {ProcessEnd::exceeded_memory_limit, now - 3600s, AfterProcessEnd::show_memory_page},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.why));
    SCOPED_TRACE(c.last_reload ? (now - *c.last_reload).count() : -1);
    EXPECT_EQ(shell::after_process_end(c.why, c.last_reload, now), c.expected);
  }
}

}  // namespace
