// WebKit's memory-pressure settings for the web processes, from the bound
// the application sets. Pure.
#pragma once

#include <cstdint>
#include <optional>

#include "shell/app.hpp"
#include "shell/error.hpp"

namespace shell {

// WebKit takes a limit and fractions of it; the process is ended at the
// limit itself.
struct PressureSettings {
  std::uint32_t limit_mib = 0;
  double conservative = 0;  // fraction of the limit
  double strict = 0;        // fraction of the limit
  double kill = 0;          // fraction of the limit
  double poll_seconds = 0;
};

// Nothing for the unset bound (all zero): WebKit keeps its own defaults. An
// error for a bound WebKit would refuse: every figure set, and relieving
// before strict before the end.
[[nodiscard]] Result<std::optional<PressureSettings>> pressure_settings(const MemoryBound& bound);

}  // namespace shell
