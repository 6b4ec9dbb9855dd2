#include "process_recovery.hpp"

#include <string>

#include "core/page_recovery.hpp"
#include "shell_pages.hpp"
#include "toolkit/guard.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

std::string current_address(WindowState& state) {
  const char* uri = webkit_web_view_get_uri(state.web_view.get());
  return uri && *uri ? std::string(uri) : state.pages.home;
}

ProcessEnd process_end_of(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return ProcessEnd::ended_by_shell;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return ProcessEnd::exceeded_memory_limit;
    case WEBKIT_WEB_PROCESS_CRASHED: break;
  }
  return ProcessEnd::crashed;
}

gboolean recover(gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  state.recovery.fired();
  // The safe answer: the window stays as the end left it.
  guarded("recovery", [&] {
    if (state.recovery_step == AfterProcessEnd::reload) {
      webkit_web_view_load_uri(state.web_view.get(), state.recovery_address.c_str());
      return;
    }
    const bool memory = state.recovery_step == AfterProcessEnd::show_memory_page && !state.pages.memory_key.empty();
    const Placeholder values[] = {{"ADDRESS", state.recovery_address}};
    (void)show_shell_page(state, memory ? state.pages.memory_key : state.pages.error_key, state.recovery_address,
                          values);
  });
  return G_SOURCE_REMOVE;
}

void on_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  // The safe answer: the window stays as the end left it.
  guarded("web-process-terminated", [&] {
    state.unresponsive_timer.cancel();
    // The document is gone with its process, and so is whatever the user
    // last pressed in it.
    state.showing_site_page = false;
    state.allowance.document_replaced();
    const auto now = std::chrono::steady_clock::now();
    state.recovery_address = current_address(state);
    state.recovery_step = after_process_end(process_end_of(reason), state.last_recovery_reload, now);
    if (state.recovery_step == AfterProcessEnd::reload) state.last_recovery_reload = now;
    state.recovery.start_when_idle(recover, &state);
  });
}

gboolean on_unresponsive_too_long(gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  state.unresponsive_timer.fired();
  // "web-process-terminated" follows, with the reason that shows the error page.
  if (!webkit_web_view_get_is_web_process_responsive(state.web_view.get())) {
    webkit_web_view_terminate_web_process(state.web_view.get());
  }
  return G_SOURCE_REMOVE;
}

// WebKit checks that the process answers whenever it sends it input, and
// every few seconds while a page shows; the limit runs from the first
// unanswered check and starts over when the process answers again.
void on_responsiveness_changed(WebKitWebView* view, GParamSpec*, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  if (webkit_web_view_get_is_web_process_responsive(view)) {
    state.unresponsive_timer.cancel();
  } else if (!state.unresponsive_timer.pending()) {
    state.unresponsive_timer.start(UNRESPONSIVE_LIMIT, on_unresponsive_too_long, &state);
  }
}

}  // namespace

void recover_from_process_ends(WindowState& state) {
  WebKitWebView* view = state.web_view.get();
  state.connections.push_back(connect_signal(view, "web-process-terminated", on_process_terminated, &state));
  state.connections.push_back(
      connect_signal(view, "notify::is-web-process-responsive", on_responsiveness_changed, &state));
}

}  // namespace shell
