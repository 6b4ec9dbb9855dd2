#include "core/page_recovery.hpp"

namespace shell {

AfterProcessEnd after_process_end(ProcessEnd why, std::optional<std::chrono::steady_clock::time_point> last_reload,
                                  std::chrono::steady_clock::time_point now) noexcept {
  switch (why) {
    // A page that grew past the bound would grow past it again on a reload,
    // and a page that hung would hang again: the user decides, and is told
    // which of the two it was.
    case ProcessEnd::exceeded_memory_limit: return AfterProcessEnd::show_memory_page;
    case ProcessEnd::ended_by_shell: return AfterProcessEnd::show_error_page;
    case ProcessEnd::crashed: break;
  }
  if (last_reload && now - *last_reload < RELOAD_GRACE) return AfterProcessEnd::show_error_page;
  return AfterProcessEnd::reload;
}

}  // namespace shell
