#include "menu_bar.hpp"

#include <string>

#include "core/menu.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

void append_section(GMenu* menu, GRef<GMenu>& section) {
  if (g_menu_model_get_n_items(G_MENU_MODEL(section.get())) > 0) {
    g_menu_append_section(menu, nullptr, G_MENU_MODEL(section.get()));
  }
  section = GRef<GMenu>::adopt(g_menu_new());
}

GRef<GMenu> build_menu(const Menu& menu, std::string_view app_name) {
  auto built = GRef<GMenu>::adopt(g_menu_new());
  // Separators are the borders between sections.
  auto section = GRef<GMenu>::adopt(g_menu_new());
  for (const MenuItem& item : menu.items) {
    if (item.title.empty()) {
      append_section(built.get(), section);
      continue;
    }
    const std::string label = mnemonic_label(item_title(item, app_name));
    const std::string action(item.action);
    auto entry = GRef<GMenuItem>::adopt(g_menu_item_new(label.c_str(), action.c_str()));
    // Shown beside the title only: the keys are routed by keys.cpp, so that
    // editing keys reach the page first.
    if (!item.keys[0].empty()) {
      const std::string accel(item.keys[0]);
      g_menu_item_set_attribute(entry.get(), "accel", "s", accel.c_str());
    }
    g_menu_append_item(section.get(), entry.get());
  }
  append_section(built.get(), section);
  return built;
}

GtkWidget* menu_bar_of(GtkWindow* window) {
  const WindowState* state = window_state(window);
  return state ? state->menu_bar : nullptr;
}

// Whether the focus rests on the menu bar itself, with none of its menus open.
bool focus_left_on_menu_bar(GtkWindow* window) {
  GtkWidget* bar = menu_bar_of(window);
  GtkWidget* focus = gtk_window_get_focus(window);
  return bar && focus && gtk_widget_is_ancestor(focus, bar) && !gtk_widget_get_ancestor(focus, GTK_TYPE_POPOVER);
}

gboolean return_focus_to_content(gpointer data) {
  GtkWindow* window = static_cast<GRef<GtkWindow>*>(data)->get();
  if (focus_left_on_menu_bar(window)) {
    if (GtkWidget* content = gtk_widget_get_next_sibling(menu_bar_of(window))) gtk_widget_grab_focus(content);
  }
  return G_SOURCE_REMOVE;
}

// When its menus close, the menu bar keeps the focus on its item, where keys
// would go nowhere. A menu bar is not a place to type: the focus goes back
// to the content, once a switch to a neighbouring menu has had its turn.
void on_focus_moved(GtkWindow* window, GParamSpec*, gpointer) {
  if (!focus_left_on_menu_bar(window)) return;
  // The idle holds the window until it has run.
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, return_focus_to_content, new GRef<GtkWindow>(GRef<GtkWindow>::retain(window)),
                  [](gpointer data) { delete static_cast<GRef<GtkWindow>*>(data); });
}

}  // namespace

GRef<GMenuModel> build_default_menu(std::string_view app_name) {
  auto bar = GRef<GMenu>::adopt(g_menu_new());
  for (const Menu& menu : default_menus()) {
    const std::string title = menu.title.empty() ? mnemonic_label(plain_title(app_name)) : mnemonic_label(menu.title);
    auto submenu = build_menu(menu, app_name);
    g_menu_append_submenu(bar.get(), title.c_str(), G_MENU_MODEL(submenu.get()));
  }
  return GRef<GMenuModel>::adopt(G_MENU_MODEL(bar.release()));
}

GtkWidget* with_menu_bar(GtkApplicationWindow* window, GtkWidget* content, WindowState& state) {
  gtk_application_window_set_show_menubar(window, FALSE);
  auto* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkApplication* application = gtk_window_get_application(GTK_WINDOW(window));
  GMenuModel* model = application ? gtk_application_get_menubar(application) : nullptr;
  if (model) {
    GtkWidget* bar = gtk_popover_menu_bar_new_from_model(model);
    gtk_box_append(GTK_BOX(box), bar);
    state.menu_bar = bar;
    g_signal_connect(window, "notify::focus-widget", G_CALLBACK(on_focus_moved), nullptr);
  }
  gtk_widget_set_hexpand(content, TRUE);
  gtk_widget_set_vexpand(content, TRUE);
  gtk_box_append(GTK_BOX(box), content);
  return box;
}

}  // namespace shell
