#include "quiet_release.hpp"

#include <algorithm>
#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "toolkit/guard.hpp"

namespace shell {
namespace {

gboolean on_quiet(gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  state.quiet_release.fired();
  guarded("quiet release", [&] {
    // Activity since the timer started moves the release on, by what is left.
    const auto quiet_for = std::chrono::steady_clock::now() - state.last_activity;
    if (quiet_for < state.release_when_quiet) {
      const auto left = std::chrono::ceil<std::chrono::seconds>(state.release_when_quiet - quiet_for);
      state.quiet_release.start(std::max(left, std::chrono::seconds(1)), on_quiet, &state);
      return;
    }
    // The engine keeps a long day's worth of pages and resources in case
    // they are needed again soon; after a quiet spell they rarely are.
    WebKitNetworkSession* session = webkit_web_view_get_network_session(state.web_view.get());
    webkit_website_data_manager_clear(webkit_network_session_get_website_data_manager(session),
                                      WEBKIT_WEBSITE_DATA_MEMORY_CACHE, 0, nullptr, nullptr, nullptr);
#if defined(__GLIBC__)
    // Freed blocks in the middle of the heap stay the process's until asked for.
    malloc_trim(0);
#endif
  });
  return G_SOURCE_REMOVE;
}

}  // namespace

// Called for every key, click and scroll step: it only notes the time, and
// starts the timer when none is waiting.
void note_window_activity(WindowState& state) {
  if (state.release_when_quiet.count() <= 0 || !state.web_view) return;
  state.last_activity = std::chrono::steady_clock::now();
  if (!state.quiet_release.pending()) state.quiet_release.start(state.release_when_quiet, on_quiet, &state);
}

}  // namespace shell
