#pragma once

#include <gtk/gtk.h>

namespace shell {

// Takes every drag that enters the window and lets none of them do
// anything: no navigation to a dropped address, no text inserted, no file
// handed to the page. The source is told that nothing was dropped.
void guard_drops(GtkWindow* window, GtkWidget* web_view);

}  // namespace shell
