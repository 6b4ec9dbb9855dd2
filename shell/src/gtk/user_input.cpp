#include "user_input.hpp"

#include <string>

#include "toolkit/gref.hpp"
#include "toolkit/guard.hpp"
#include "user_script.hpp"
#include "window_state.hpp"

namespace shell {

extern const std::string_view PRESS_NOTICE_SCRIPT;  // generated from user_input.js

namespace {

// A world of its own: the request channel's world reaches the top-level
// document only, and its handler must stay out of frames.
constexpr char kWorld[] = "brisvelde-input";
constexpr char kHandler[] = "press";

// Runs before the web view sees the event, so the press is counted before
// anything it causes in the page can reach a decision.
gboolean on_window_event(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
  switch (gdk_event_get_event_type(event)) {
    case GDK_BUTTON_PRESS:
    case GDK_KEY_PRESS:
    case GDK_TOUCH_BEGIN:
      static_cast<WindowState*>(data)->allowance.press_seen();
      break;
    default:
      break;
  }
  return GDK_EVENT_PROPAGATE;
}

void on_press_notice(WebKitUserContentManager*, JSCValue* value, gpointer data) {
  auto& allowance = static_cast<WindowState*>(data)->allowance;
  // The safe answer: the press allows nothing.
  guarded("press notice", [&] {
    if (!jsc_value_is_string(value)) return;
    const GUnique<char> text(jsc_value_to_string(value));
    const std::string_view notice(text.get());
    constexpr std::string_view pressed = "pressed ", over = "over ";
    if (notice.starts_with(pressed)) {
      allowance.press_reached_page(std::string(notice.substr(pressed.size())));
    } else if (notice.starts_with(over)) {
      std::string_view presses = notice.substr(over.size());
      while (!presses.empty()) {
        const auto space = presses.find(' ');
        allowance.press_over(presses.substr(0, space));
        presses = space == std::string_view::npos ? std::string_view{} : presses.substr(space + 1);
      }
    }
  });
}

}  // namespace

void install_press_notices(WebKitUserContentManager* manager) {
  webkit_user_content_manager_register_script_message_handler(manager, kHandler, kWorld);
  add_document_start_script(manager, PRESS_NOTICE_SCRIPT, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, kWorld);
}

void track_user_input(WindowState& state) {
  // The window holds the controller, and the controller's handler goes with it.
  GtkEventController* controller = gtk_event_controller_legacy_new();
  gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
  g_signal_connect(controller, "event", G_CALLBACK(on_window_event), &state);
  gtk_widget_add_controller(GTK_WIDGET(state.window), controller);

  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(state.web_view.get());
  state.connections.push_back(
      connect_signal(manager, (std::string("script-message-received::") + kHandler).c_str(), on_press_notice, &state));
}

}  // namespace shell
