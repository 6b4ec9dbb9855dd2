// The default menu bar as GTK shows it inside the window.
#pragma once

#include <gtk/gtk.h>

#include <string_view>

#include "toolkit/gref.hpp"

namespace shell {

struct WindowState;

// The menu model of the default menu, titled with the application's name.
[[nodiscard]] GRef<GMenuModel> build_default_menu(std::string_view app_name);

// The window's content: the application's menu bar above `content`, which
// takes all the room left. The window shows no menu bar of its own; the
// window's state learns which widget the menu bar is.
[[nodiscard]] GtkWidget* with_menu_bar(GtkApplicationWindow* window, GtkWidget* content, WindowState& state);

}  // namespace shell
