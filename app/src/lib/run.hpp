#pragma once

namespace brisvelde {

// Assembles the application on the window shell, builds the compiled-in
// context, and gives the main thread to the event loop. Answers the exit
// status for `main` to return: the loop's, or STARTUP_FAILURE_STATUS after
// a start-up failure report.
[[nodiscard]] int run();

inline constexpr int STARTUP_FAILURE_STATUS = 101;

}  // namespace brisvelde
