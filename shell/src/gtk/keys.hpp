#pragma once

#include <gtk/gtk.h>

namespace shell {

// Gives the window the default menu's keys, each routed as its item asks:
// the window's own items before the page sees the key, the editing items
// only for keys the page and the web view's editing left alone.
void install_menu_keys(GtkWindow* window);

}  // namespace shell
