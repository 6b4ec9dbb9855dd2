#pragma once

#include <gtk/gtk.h>

#include "shell/app.hpp"

namespace shell {

// Gives the window the application's compiled-in icon, so that it needs no
// icon theme installed to be recognisable in task bars and switchers.
void set_window_icon(GtkWindow* window, const IconImage& icon);

}  // namespace shell
