#include "core/page_recovery.hpp"

namespace shell {

AfterProcessEnd after_process_end(std::optional<std::chrono::steady_clock::time_point> last_reload,
                                  std::chrono::steady_clock::time_point now, bool ended_by_shell) noexcept {
  // A page that hung would hang again on a reload: the user decides.
  if (ended_by_shell) return AfterProcessEnd::show_error_page;
  if (last_reload && now - *last_reload < RELOAD_GRACE) return AfterProcessEnd::show_error_page;
  return AfterProcessEnd::reload;
}

}  // namespace shell
