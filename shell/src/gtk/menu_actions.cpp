/*
 * Binds action names to handlers through two static tables, one added to the application and one
 * to each window passed in. The object that receives the table is also the user data of its
 * handlers, so application handlers cast it to GtkApplication and window handlers to GtkWindow. A
 * handler moved to the other table would therefore cast the wrong object.
 */
#include "menu_actions.hpp"

#include <webkit/webkit.h>

#include "about.hpp"
#include "app_state.hpp"
#include "toolkit/guard.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

void about(GSimpleAction*, GVariant*, gpointer data) {
  auto* application = static_cast<GtkApplication*>(data);
  const AppState& state = app_state(application);
  guarded("about", [&] {
    // The active window is null when the application has none.
    show_about_dialog(gtk_application_get_active_window(application), state.shell_context.name, state.shell_context.version);
  });
}

// Ends the loop; the process then ends with status 0 like a closed window.
void quit(GSimpleAction*, GVariant*, gpointer data) { g_application_quit(G_APPLICATION(data)); }

// This emits "close-request" first, so a handler of that signal can still keep the window open.
void close(GSimpleAction*, GVariant*, gpointer window) { gtk_window_close(GTK_WINDOW(window)); }

void minimize(GSimpleAction*, GVariant*, gpointer window) { gtk_window_minimize(GTK_WINDOW(window)); }

// Between the size the user gave the window and the largest the desktop allows.
void zoom(GSimpleAction*, GVariant*, gpointer data) {
  auto* window = GTK_WINDOW(data);
  // The direction comes from the window's current state, not from a stored flag, so it stays right
  // after the user maximizes by other means.
  if (gtk_window_is_maximized(window)) {
    gtk_window_unmaximize(window);
  } else {
    gtk_window_maximize(window);
  }
}

void toggle_fullscreen(GSimpleAction*, GVariant*, gpointer data) {
  auto* window = GTK_WINDOW(data);
  if (gtk_window_is_fullscreen(window)) {
    gtk_window_unfullscreen(window);
  } else {
    gtk_window_fullscreen(window);
  }
}

// The table's entries share one user data pointer, the window, so the command travels as a
// template argument: edit<kUndo> and edit<kCut> are separate functions with the signature GAction
// expects. Without a window state or a web view the action does nothing.
template <const char* Command>
void edit(GSimpleAction*, GVariant*, gpointer window) {
  const WindowState* state = window_state(GTK_WINDOW(window));
  if (state && state->web_view) webkit_web_view_execute_editing_command(state->web_view.get(), Command);
}

// Named arrays, because a string literal itself can't be a template argument of pointer type.
constexpr char kUndo[] = WEBKIT_EDITING_COMMAND_UNDO;
constexpr char kRedo[] = WEBKIT_EDITING_COMMAND_REDO;
constexpr char kCut[] = WEBKIT_EDITING_COMMAND_CUT;
constexpr char kCopy[] = WEBKIT_EDITING_COMMAND_COPY;
constexpr char kPaste[] = WEBKIT_EDITING_COMMAND_PASTE;
constexpr char kSelectAll[] = WEBKIT_EDITING_COMMAND_SELECT_ALL;

constexpr GActionEntry action(const char* name, void (*activate)(GSimpleAction*, GVariant*, gpointer)) {
  // A null parameter type and state make a plain action that takes no argument and holds no state.
  return {.name = name, .activate = activate, .parameter_type = nullptr, .state = nullptr, .change_state = nullptr,
          .padding = {}};
}

constexpr GActionEntry kApplicationActions[] = {
    action("about", about),
    action("quit", quit),
};

constexpr GActionEntry kWindowActions[] = {
    action("close", close),
    action("minimize", minimize),
    action("zoom", zoom),
    action("toggle-fullscreen", toggle_fullscreen),
    action("undo", edit<kUndo>),
    action("redo", edit<kRedo>),
    action("cut", edit<kCut>),
    action("copy", edit<kCopy>),
    action("paste", edit<kPaste>),
    action("select-all", edit<kSelectAll>),
};

}  // namespace

void install_application_actions(GtkApplication* application) {
  // The count is passed explicitly, so the table needs no null entry at its end.
  g_action_map_add_action_entries(G_ACTION_MAP(application), kApplicationActions,
                                  static_cast<gint>(std::size(kApplicationActions)), application);
}

void install_window_actions(GtkApplicationWindow* window) {
  g_action_map_add_action_entries(G_ACTION_MAP(window), kWindowActions, static_cast<gint>(std::size(kWindowActions)),
                                  window);
}

}  // namespace shell
