#pragma once

#include "shell/app.hpp"

namespace brisvelde {

// Assembles the application on the window shell, builds the compiled-in
// context, and gives the main thread to the event loop; `open_windows` is
// the set-up step, which opens the main window (the program's own:
// open_main_window_at_home). Answers the exit status for `main` to return:
// the loop's, or STARTUP_FAILURE_STATUS after a start-up failure report.
[[nodiscard]] int run(shell::SetupStep open_windows);

inline constexpr int STARTUP_FAILURE_STATUS = 101;

}  // namespace brisvelde
