#include "window_events.hpp"

#include <chrono>
#include <string>

#include "quiet_release.hpp"
#include "spelling.hpp"
#include "toolkit/gref.hpp"
#include "toolkit/guard.hpp"
#include "toolkit/load_error.hpp"
#include "user_script.hpp"
#include "window_page.hpp"
#include "window_state.hpp"

namespace shell {

extern const std::string_view PRESS_NOTICE_SCRIPT;  // generated from press_notices.js

namespace {

// A world of its own: the request channel's world reaches the top-level
// document only, and its handler must stay out of frames.
constexpr char kPressWorld[] = "brisvelde-input";
constexpr char kPressHandler[] = "press";

// "load-failed" reports the top-level document only; a frame's failure never
// arrives here. Certificate failures arrive after "load-failed-with-tls-errors"
// with a TLS error, which is no network failure, so the web view keeps
// handling them itself.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError* error, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  if (!error || !failing_uri) return FALSE;
  // The safe answer leaves the web view's own error page.
  return guarded("load-failed", false, [&] {
           return feed_window_page(state, LoadFailed{failing_uri, load_error_of(error->domain, error->code)});
         })
             ? TRUE
             : FALSE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto& state = *static_cast<WindowState*>(data);
  guarded("load-changed", [&] {
    note_window_activity(state);
    (void)feed_window_page(state, LoadCommitted{});
  });
}

ProcessEnd process_end_of(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: return ProcessEnd::ended_by_shell;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return ProcessEnd::exceeded_memory_limit;
    case WEBKIT_WEB_PROCESS_CRASHED: break;
  }
  return ProcessEnd::crashed;
}

void on_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  // The safe answer: the window stays as the end left it.
  guarded("web-process-terminated", [&] {
    const char* uri = webkit_web_view_get_uri(view);
    (void)feed_window_page(
        state, ProcessEnded{process_end_of(reason), uri ? std::string(uri) : std::string(), std::chrono::steady_clock::now()});
  });
}

// WebKit checks that the process answers whenever it sends it input, and
// every few seconds while a page shows.
void on_responsiveness_changed(WebKitWebView* view, GParamSpec*, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  const bool responsive = webkit_web_view_get_is_web_process_responsive(view) != FALSE;
  guarded("responsiveness", [&] { (void)feed_window_page(state, ResponsivenessChanged{responsive}); });
}

// Typing, pasting with the middle button or opening a field's menu: the
// first moments spelling is of any use.
bool may_need_spelling(GdkEvent* event) {
  const GdkEventType type = gdk_event_get_event_type(event);
  return type == GDK_KEY_PRESS || (type == GDK_BUTTON_PRESS && gdk_button_event_get_button(event) != GDK_BUTTON_PRIMARY);
}

// Runs before the web view sees the event, so the press is counted before
// anything it causes in the page can reach a decision.
gboolean on_window_event(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  switch (gdk_event_get_event_type(event)) {
    case GDK_BUTTON_PRESS:
    case GDK_KEY_PRESS:
    case GDK_TOUCH_BEGIN:
      guarded("press", [&] {
        if (may_need_spelling(event)) start_spelling(webkit_web_view_get_context(state.web_view.get()));
        note_window_activity(state);
        (void)feed_window_page(state, PressSeen{});
      });
      break;
    case GDK_SCROLL:
      guarded("scroll", [&] { note_window_activity(state); });
      break;
    default:
      break;
  }
  return GDK_EVENT_PROPAGATE;
}

void on_press_notice(WebKitUserContentManager*, JSCValue* value, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  // The safe answer: the press allows nothing.
  guarded("press notice", [&] {
    if (!jsc_value_is_string(value)) return;
    const GUnique<char> text(jsc_value_to_string(value));
    (void)feed_window_page(state, PressNotice{text.get()});
  });
}

void follow_presses(WindowState& state) {
  // The window holds the controller, and the controller's handler goes with it.
  GtkEventController* controller = gtk_event_controller_legacy_new();
  gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
  g_signal_connect(controller, "event", G_CALLBACK(on_window_event), &state);
  gtk_widget_add_controller(GTK_WIDGET(state.window), controller);

  // The page side, in every frame.
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(state.web_view.get());
  webkit_user_content_manager_register_script_message_handler(manager, kPressHandler, kPressWorld);
  add_document_start_script(manager, PRESS_NOTICE_SCRIPT, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, kPressWorld);
  state.connections.push_back(connect_signal(
      manager, (std::string("script-message-received::") + kPressHandler).c_str(), on_press_notice, &state));
}

}  // namespace

void follow_window_events(WindowState& state) {
  WebKitWebView* view = state.web_view.get();
  state.connections.push_back(connect_signal(view, "load-failed", on_load_failed, &state));
  state.connections.push_back(connect_signal(view, "load-changed", on_load_changed, &state));
  state.connections.push_back(connect_signal(view, "web-process-terminated", on_process_terminated, &state));
  state.connections.push_back(
      connect_signal(view, "notify::is-web-process-responsive", on_responsiveness_changed, &state));
  follow_presses(state);
}

}  // namespace shell
