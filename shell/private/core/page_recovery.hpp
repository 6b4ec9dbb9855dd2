// What a window does when its page's web process ends or stops answering.
// Pure: the shell asks it with the reason and the times and applies the answer.
#pragma once

#include <chrono>
#include <optional>

namespace shell {

// A web process ending again this soon after the reload that followed its
// last end is a page that brings the engine down on every load.
inline constexpr std::chrono::seconds RELOAD_GRACE{60};
// How long a web process may go without answering before it is ended.
inline constexpr std::chrono::seconds UNRESPONSIVE_LIMIT{10};

enum class ProcessEnd {
  crashed,                // the process died, or something outside the app ended it
  exceeded_memory_limit,  // WebKit ended it for holding more than the memory bound allows
  ended_by_shell,         // the shell ended it because the page hung
};

enum class AfterProcessEnd {
  reload,            // load the address again, once
  show_error_page,   // the shell's error page under the address; no load by itself
  show_memory_page,  // the shell's page for a page that used too much memory; no load by itself
};

// `last_reload` is when the window last reloaded by itself after an end.
[[nodiscard]] AfterProcessEnd after_process_end(ProcessEnd why,
                                                std::optional<std::chrono::steady_clock::time_point> last_reload,
                                                std::chrono::steady_clock::time_point now) noexcept;

}  // namespace shell
