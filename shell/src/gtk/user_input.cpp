#include "user_input.hpp"

#include <string>

#include "user_script.hpp"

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
  try {
    if (!jsc_value_is_string(value)) return;
    const GUnique<char> text(jsc_value_to_string(value));
    const std::string_view notice(text.get());
    constexpr std::string_view pressed = "pressed ", over = "over ";
    auto& allowance = static_cast<WindowState*>(data)->allowance;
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
  } catch (...) {
    // Out of memory for the notice: the press allows nothing.
  }
}

}  // namespace

void install_press_notices(WebKitUserContentManager* manager) {
  webkit_user_content_manager_register_script_message_handler(manager, kHandler, kWorld);
  add_document_start_script(manager, PRESS_NOTICE_SCRIPT, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, kWorld);
}

void track_user_input(GtkWindow* window, WebKitWebView* view, WindowState* state) {
  GtkEventController* controller = gtk_event_controller_legacy_new();
  gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
  g_signal_connect(controller, "event", G_CALLBACK(on_window_event), state);
  gtk_widget_add_controller(GTK_WIDGET(window), controller);

  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  g_signal_connect(manager, (std::string("script-message-received::") + kHandler).c_str(),
                   G_CALLBACK(on_press_notice), state);
}

}  // namespace shell
