// GTK opens its inspector from the window's "enable-debugging" key binding.
// Answering the signal is not enough, because its default handler opens the
// inspector (or asks whether to) before the answer counts; stopping the
// emission keeps the default handler from running at all. Every toplevel
// gets the guard as it is created, through the toolkit's list of toplevels.
#include "inspector_guard.hpp"

#include <gtk/gtk.h>

#include "toolkit/gref.hpp"

namespace shell {
namespace {

constexpr char kGuardedKey[] = "brisvelde-inspector-blocked";

gboolean refuse_debugging(GtkWindow* window, gboolean, gpointer) {
  g_signal_stop_emission_by_name(window, "enable-debugging");
  return FALSE;
}

void guard_window(gpointer object) {
  if (!GTK_IS_WINDOW(object) || g_object_get_data(G_OBJECT(object), kGuardedKey)) return;
  g_object_set_data(G_OBJECT(object), kGuardedKey, GINT_TO_POINTER(1));
  g_signal_connect(object, "enable-debugging", G_CALLBACK(refuse_debugging), nullptr);
}

void guard_added(GListModel* toplevels, guint position, guint, guint added, gpointer) {
  for (guint i = position; i < position + added; ++i) {
    auto window = GRef<GObject>::adopt(static_cast<GObject*>(g_list_model_get_item(toplevels, i)));
    guard_window(window.get());
  }
}

}  // namespace

void block_toolkit_inspector() {
  // The list lives as long as the toolkit; it is not ours to free.
  GListModel* toplevels = gtk_window_get_toplevels();
  static const bool connected = [toplevels] {
    g_signal_connect(toplevels, "items-changed", G_CALLBACK(guard_added), nullptr);
    return true;
  }();
  (void)connected;
  guard_added(toplevels, 0, 0, g_list_model_get_n_items(toplevels), nullptr);
}

}  // namespace shell
