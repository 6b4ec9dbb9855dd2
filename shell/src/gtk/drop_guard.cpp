// GTK lets every drop target on the way to the pointer see a drag's motion,
// and none of them can stop it there; the drop itself goes to the first
// target that takes it. The guard sits on the window in the capture phase,
// so it is that first target: while dragging it tells the source that
// nothing would be done, and it takes every drop and finishes it with no
// action. The web view's own drop target is removed as well, or WebKit would
// still pass the motion on to the page as DOM drag events. That relies on
// the web view's internals; the end-to-end tests notice if an upgrade brings
// the web view's drag handling back.
#include "drop_guard.hpp"

#include "toolkit/gref.hpp"

namespace shell {
namespace {

gboolean take_drop(GtkDropTargetAsync*, GdkDrop*, gpointer) { return TRUE; }

GdkDragAction nothing_to_do(GtkDropTargetAsync*, GdkDrop*, double, double, gpointer) {
  return static_cast<GdkDragAction>(0);
}

gboolean drop_nothing(GtkDropTargetAsync*, GdkDrop* drop, double, double, gpointer) {
  gdk_drop_finish(drop, static_cast<GdkDragAction>(0));
  return TRUE;
}

void remove_drop_targets(GtkWidget* widget) {
  auto controllers = GRef<GListModel>::adopt(gtk_widget_observe_controllers(widget));
  for (guint i = g_list_model_get_n_items(controllers.get()); i-- > 0;) {
    auto controller = GRef<GObject>::adopt(static_cast<GObject*>(g_list_model_get_item(controllers.get(), i)));
    if (GTK_IS_DROP_TARGET_ASYNC(controller.get()) || GTK_IS_DROP_TARGET(controller.get())) {
      gtk_widget_remove_controller(widget, GTK_EVENT_CONTROLLER(controller.get()));
    }
  }
}

}  // namespace

void guard_drops(GtkWindow* window, GtkWidget* web_view) {
  remove_drop_targets(web_view);
  // No formats given: every drag, whatever it carries.
  GtkDropTargetAsync* guard = gtk_drop_target_async_new(nullptr, static_cast<GdkDragAction>(GDK_ACTION_ALL));
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(guard), GTK_PHASE_CAPTURE);
  g_signal_connect(guard, "accept", G_CALLBACK(take_drop), nullptr);
  g_signal_connect(guard, "drag-enter", G_CALLBACK(nothing_to_do), nullptr);
  g_signal_connect(guard, "drag-motion", G_CALLBACK(nothing_to_do), nullptr);
  g_signal_connect(guard, "drop", G_CALLBACK(drop_nothing), nullptr);
  gtk_widget_add_controller(GTK_WIDGET(window), GTK_EVENT_CONTROLLER(guard));
}

}  // namespace shell
