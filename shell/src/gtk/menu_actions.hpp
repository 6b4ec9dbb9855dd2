// What the default menu's items do, as named actions that the menu bar and
// the window's keys both trigger.
#pragma once

#include <gtk/gtk.h>

namespace shell {

// "app.about" and "app.quit".
void install_application_actions(GtkApplication* application);

// The window's items: closing, minimising, zooming and full screen act on
// the window; the editing items act on its web view (its selection, its
// focused field).
void install_window_actions(GtkApplicationWindow* window);

}  // namespace shell
