#pragma once

#include <chrono>

#include "shell/app.hpp"
#include "shell/error.hpp"
#include "url/url.hpp"

namespace brisvelde {

inline constexpr char MAIN_WINDOW_LABEL[] = "main";

// The home address this build was configured with, parsed.
[[nodiscard]] shell::Result<url::Url> home_address();

// How long the window is left alone before the engine lets go of the pages
// it keeps for going back and of its memory cache: long enough that someone
// reading or thinking gets the quick way back, short enough that a window
// left open all day does not keep a day's worth of pages.
inline constexpr std::chrono::seconds RELEASE_CACHES_WHEN_QUIET{120};

// Opens the one window, on `start`.
shell::Result<void> open_main_window(const shell::AppHandle& app, url::Url start,
                                     std::chrono::seconds release_caches_when_quiet = RELEASE_CACHES_WHEN_QUIET);

// The program's set-up step: the main window on the home address.
shell::Result<void> open_main_window_at_home(const shell::AppHandle& app);

}  // namespace brisvelde
