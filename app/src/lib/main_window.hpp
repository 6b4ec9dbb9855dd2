#pragma once

#include "shell/app.hpp"
#include "shell/error.hpp"
#include "url/url.hpp"

namespace brisvelde {

inline constexpr char MAIN_WINDOW_LABEL[] = "main";

// The home address this build was configured with, parsed.
[[nodiscard]] shell::Result<url::Url> home_address();

// Opens the one window, on `start`.
shell::Result<void> open_main_window(const shell::AppHandle& app, url::Url start);

// The program's set-up step: the main window on the home address.
shell::Result<void> open_main_window_at_home(const shell::AppHandle& app);

}  // namespace brisvelde
