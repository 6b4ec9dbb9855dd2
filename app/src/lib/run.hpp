#pragma once

namespace brisvelde {

// Assembles the application on the window shell, builds the compiled-in
// context, and gives the main thread to the event loop. Never returns: the
// process ends inside the loop, or with a start-up failure report (101).
[[noreturn]] void run();

inline constexpr int STARTUP_FAILURE_STATUS = 101;

}  // namespace brisvelde
