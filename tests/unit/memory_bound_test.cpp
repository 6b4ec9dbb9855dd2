#include "core/memory_bound.hpp"

#include <gtest/gtest.h>

namespace {

using shell::MemoryBound;

TEST(MemoryBound, BecomesWebKitsFractionsOfALimitAtWhichTheProcessEnds) {
  const auto settings = shell::pressure_settings(MemoryBound{.relieve_mib = 256, .strict_mib = 512,
                                                             .end_mib = 2048, .poll_seconds = 5});
  ASSERT_TRUE(settings.has_value()) << settings.error().message;
  ASSERT_TRUE(settings->has_value());
  EXPECT_EQ((*settings)->limit_mib, 2048u);
  EXPECT_DOUBLE_EQ((*settings)->conservative, 0.125);
  EXPECT_DOUBLE_EQ((*settings)->strict, 0.25);
  EXPECT_DOUBLE_EQ((*settings)->kill, 1.0);
  EXPECT_DOUBLE_EQ((*settings)->poll_seconds, 5.0);
}

TEST(MemoryBound, TheUnsetBoundLeavesWebKitsDefaults) {
  const auto settings = shell::pressure_settings(MemoryBound{});
  ASSERT_TRUE(settings.has_value());
  EXPECT_FALSE(settings->has_value());
}

// WebKit refuses thresholds out of order (and a zero fraction) with a
// critical warning and then runs with its defaults: no bound at all.
TEST(MemoryBound, ABoundWebKitWouldRefuseIsAnError) {
  const MemoryBound refused[] = {
      {.relieve_mib = 512, .strict_mib = 256, .end_mib = 2048, .poll_seconds = 5},
      {.relieve_mib = 256, .strict_mib = 256, .end_mib = 2048, .poll_seconds = 5},
      {.relieve_mib = 256, .strict_mib = 2048, .end_mib = 2048, .poll_seconds = 5},
      {.relieve_mib = 256, .strict_mib = 4096, .end_mib = 2048, .poll_seconds = 5},
      {.relieve_mib = 0, .strict_mib = 512, .end_mib = 2048, .poll_seconds = 5},
      {.relieve_mib = 256, .strict_mib = 512, .end_mib = 2048, .poll_seconds = 0},
      {.relieve_mib = 0, .strict_mib = 0, .end_mib = 2048, .poll_seconds = 0},
  };
  for (const MemoryBound& bound : refused) {
    SCOPED_TRACE(std::to_string(bound.relieve_mib) + " " + std::to_string(bound.strict_mib) + " " +
                 std::to_string(bound.end_mib) + " " + std::to_string(bound.poll_seconds));
    const auto settings = shell::pressure_settings(bound);
    ASSERT_FALSE(settings.has_value());
    EXPECT_NE(settings.error().message.find("memory bound"), std::string::npos);
  }
}

}  // namespace
