// What a window does when its page's web process ends or stops answering.
// Pure: the shell asks it with the times and applies the answer.
#pragma once

#include <chrono>
#include <optional>

namespace shell {

// A web process ending again this soon after the reload that followed its
// last end is a page that brings the engine down on every load.
inline constexpr std::chrono::seconds RELOAD_GRACE{60};
// How long a web process may go without answering before it is ended.
inline constexpr std::chrono::seconds UNRESPONSIVE_LIMIT{10};

enum class AfterProcessEnd {
  reload,           // load the address again, once
  show_error_page,  // the shell's error page under the address; no load by itself
};

// `last_reload` is when the window last reloaded by itself after an end.
// `ended_by_shell` is an end the shell asked for because the page hung.
[[nodiscard]] AfterProcessEnd after_process_end(std::optional<std::chrono::steady_clock::time_point> last_reload,
                                                std::chrono::steady_clock::time_point now,
                                                bool ended_by_shell) noexcept;

}  // namespace shell
