#pragma once

#include "shell/error.hpp"
#include <string>

#include "shell/app.hpp"

namespace brisvelde {

inline constexpr char MAIN_WINDOW_LABEL[] = "main";

// The set-up step: opens the one window, on the home site.
shell::Result<void> open_main_window(const shell::AppHandle& app);

}  // namespace brisvelde
