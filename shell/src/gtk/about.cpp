#include "about.hpp"

#include <string>

#include "window_state.hpp"

namespace shell {
namespace {

void forget_dialog(GtkWindow* parent) {
  if (WindowState* state = window_state(parent)) state->about_dialog = nullptr;
}

}  // namespace

void show_about_dialog(GtkWindow* parent, std::string_view name, std::string_view version) {
  WindowState* state = parent ? window_state(parent) : nullptr;
  GtkWindow* dialog = state ? state->about_dialog : nullptr;
  if (!dialog) {
    const std::string name_text(name), version_text(version);
    // A toplevel is owned by the toolkit until it is destroyed, not by us.
    dialog = GTK_WINDOW(g_object_new(GTK_TYPE_ABOUT_DIALOG,           //
                                     "program-name", name_text.c_str(),  //
                                     "version", version_text.c_str(),    //
                                     "modal", TRUE,                      //
                                     "hide-on-close", TRUE,              //
                                     nullptr));
    if (parent) {
      gtk_window_set_transient_for(dialog, parent);
      gtk_window_set_destroy_with_parent(dialog, TRUE);
      if (state) state->about_dialog = dialog;
      // Connected for as long as the parent lives, which holds the pointer.
      g_signal_connect_object(dialog, "destroy", G_CALLBACK(forget_dialog), parent, G_CONNECT_SWAPPED);
    }
  }
  gtk_window_present(dialog);
}

}  // namespace shell
