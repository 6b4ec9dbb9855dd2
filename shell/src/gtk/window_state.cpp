#include "window_state.hpp"

namespace shell {
namespace {

constexpr char kWindowStateKey[] = "brisvelde-window-state";

}  // namespace

WindowState::~WindowState() {
  // Explicitly first, whatever the members' order: the web view and the
  // session may outlive the window, and their handlers point here.
  connections.clear();
}

WindowState* window_state(GtkWindow* window) {
  return static_cast<WindowState*>(g_object_get_data(G_OBJECT(window), kWindowStateKey));
}

void attach_window_state(GtkWindow* window, std::unique_ptr<WindowState> state) {
  state->window = window;
  g_object_set_data_full(G_OBJECT(window), kWindowStateKey, state.release(),
                         [](gpointer p) { delete static_cast<WindowState*>(p); });
}

}  // namespace shell
