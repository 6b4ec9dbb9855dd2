#pragma once

#include <gtk/gtk.h>

#include <string_view>

namespace shell {

// Shows the toolkit's standard About dialog with the application's name and
// version and nothing else of the application's own. One dialog per parent
// window: asking again brings it back.
void show_about_dialog(GtkWindow* parent, std::string_view name, std::string_view version);

}  // namespace shell
