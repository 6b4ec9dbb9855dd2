/*
 * Hooks the web view of each window that is open at the time of the call, and from then on logs
 * one line for each context menu, with its items in menu order.
 */
#include "shell_testing/context_menu_log.hpp"

#include <string>

#include "toolkit/gref.hpp"
#include "toolkit/guard.hpp"
#include "toolkit/native.hpp"
#include "window_state.hpp"

namespace shell::testing {
namespace {

// Connected after the shell's own handler, so it sees the menu as shown.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer) {
  guarded("context menu log", [&] {
    std::string line;
    for (GList* at = webkit_context_menu_get_items(menu); at; at = at->next) {
      auto* item = WEBKIT_CONTEXT_MENU_ITEM(at->data);
      // The space goes before every entry but the first: two items around a separator give three
      // words with single spaces between them.
      if (!line.empty()) line += ' ';
      if (webkit_context_menu_item_is_separator(item)) {
        line += "separator";
        continue;
      }
      // "WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS", ...
      GUnique<char> name(g_enum_to_string(WEBKIT_TYPE_CONTEXT_MENU_ACTION, webkit_context_menu_item_get_stock_action(item)));
      line += name.get();
    }
    g_message("context menu: %s", line.c_str());
  });
  // FALSE lets WebKit go on and show the menu.
  return FALSE;
}

}  // namespace

void log_context_menus(const AppHandle& app) {
  GtkApplication* application = NativeAccess::application(app);
  if (!application) return;
  for (GList* at = gtk_application_get_windows(application); at; at = at->next) {
    const WindowState* state = window_state(GTK_WINDOW(at->data));
    // Windows without a WindowState, or without a web view, are passed over.
    if (state && state->web_view) {
      g_signal_connect(state->web_view.get(), "context-menu", G_CALLBACK(on_context_menu), nullptr);
    }
  }
}

}  // namespace shell::testing
