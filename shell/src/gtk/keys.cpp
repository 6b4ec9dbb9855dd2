// Application accelerators are not used for the menu's keys: GTK runs them
// before the focused widget sees the key, so the page would never see an
// editing key such as Control-A. Instead two shortcut controllers on the
// window split the keys by route. The capture phase runs before the web view;
// the bubble phase runs only for a key the web view let through, which
// WebKit does for a key the page did not handle (it puts the key event back
// on the display's queue once the page has answered).
#include "keys.hpp"

#include <set>
#include <string>
#include <string_view>

#include "core/menu.hpp"

namespace shell {
namespace {

GtkEventController* shortcuts_for(KeyRoute route, GtkPropagationPhase phase) {
  auto* controller = gtk_shortcut_controller_new();
  gtk_event_controller_set_propagation_phase(controller, phase);
  // An item in two menus (Close Window) has its key once.
  std::set<std::string_view> seen;
  for (const Menu& menu : default_menus()) {
    for (const MenuItem& item : menu.items) {
      if (item.route != route) continue;
      for (std::string_view key : item.keys) {
        if (key.empty() || !seen.insert(key).second) continue;
        GtkShortcutTrigger* trigger = gtk_shortcut_trigger_parse_string(std::string(key).c_str());
        if (!trigger) continue;
        GtkShortcutAction* action = gtk_named_action_new(std::string(item.action).c_str());
        // The shortcut takes over both, the controller the shortcut.
        gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(controller), gtk_shortcut_new(trigger, action));
      }
    }
  }
  return controller;
}

}  // namespace

void install_menu_keys(GtkWindow* window) {
  gtk_widget_add_controller(GTK_WIDGET(window), shortcuts_for(KeyRoute::window_first, GTK_PHASE_CAPTURE));
  gtk_widget_add_controller(GTK_WIDGET(window), shortcuts_for(KeyRoute::page_first, GTK_PHASE_BUBBLE));
}

}  // namespace shell
