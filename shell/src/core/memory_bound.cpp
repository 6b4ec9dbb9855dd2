/*
 * Checks the memory thresholds and turns them into one limit with fractions of it.
 */
#include "core/memory_bound.hpp"

#include <string>

namespace shell {

Result<std::optional<PressureSettings>> pressure_settings(const MemoryBound& bound) {
  // All zeros mean no bound, which is a valid answer and not an error.
  if (bound.relieve_mib == 0 && bound.strict_mib == 0 && bound.end_mib == 0 && bound.poll_seconds == 0) {
    return std::nullopt;
  }
  // A nonzero first threshold and strict rises also keep `end` above zero for the divisions below.
  if (bound.relieve_mib == 0 || bound.poll_seconds == 0 || bound.relieve_mib >= bound.strict_mib ||
      bound.strict_mib >= bound.end_mib) {
    return std::unexpected(Error("the web processes' memory bound (" + std::to_string(bound.relieve_mib) + ", " +
                                 std::to_string(bound.strict_mib) + ", " + std::to_string(bound.end_mib) +
                                 " MiB, every " + std::to_string(bound.poll_seconds) +
                                 " s) is not relieve < strict < end with a poll interval"));
  }
  const auto end = static_cast<double>(bound.end_mib);
  // Bounds of 1024, 1536 and 2048 MiB give 0.5, 0.75 and 1.0 of 2048.
  return PressureSettings{.limit_mib = bound.end_mib,
                          .conservative = bound.relieve_mib / end,
                          .strict = bound.strict_mib / end,
                          .kill = 1.0,
                          .poll_seconds = static_cast<double>(bound.poll_seconds)};
}

}  // namespace shell
