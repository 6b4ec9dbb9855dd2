// Windows with a single web view, built from a WindowSpec.
#include <cmath>

#include "app_state.hpp"
#include "content_protection.hpp"
#include "downloads.hpp"
#include "drop_guard.hpp"
#include "keys.hpp"
#include "menu.hpp"
#include "menu_actions.hpp"
#include "navigation.hpp"
#include "page_requests.hpp"
#include "process_recovery.hpp"
#include "shell/window.hpp"
#include "shell_pages.hpp"
#include "user_input.hpp"
#include "web_view.hpp"
#include "window_icon.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

constexpr char kWindowStateKey[] = "brisvelde-window-state";

int to_pixels(double logical) { return static_cast<int>(std::lround(logical)); }

}  // namespace

WindowState* window_state(GtkWindow* window) {
  return static_cast<WindowState*>(g_object_get_data(G_OBJECT(window), kWindowStateKey));
}

void attach_window_state(GtkWindow* window, std::unique_ptr<WindowState> state) {
  g_object_set_data_full(G_OBJECT(window), kWindowStateKey, state.release(),
                         [](gpointer p) { delete static_cast<WindowState*>(p); });
}

std::optional<WebViewRef> WindowRef::web_view() const {
  const WindowState* state = window_state(m_window);
  if (!state || !state->web_view) return std::nullopt;
  return WebViewRef{state->web_view.get()};
}

bool WindowRef::content_protection_active() const {
  const WindowState* state = window_state(m_window);
  return state && state->content_protection_active;
}

std::optional<WindowRef> find_window(const AppHandle& app, std::string_view label) {
  for (GList* l = gtk_application_get_windows(app.native()); l; l = l->next) {
    auto* window = GTK_WINDOW(l->data);
    if (const WindowState* state = window_state(window); state && state->label == label) return WindowRef{window};
  }
  return std::nullopt;
}

std::expected<WindowRef, std::string> build_window(const AppHandle& app, WindowSpec spec) {
  if (find_window(app, spec.label)) return std::unexpected("a window labelled '" + spec.label + "' exists already");
  AppState& app_st = app_state(app.native());
  for (const std::string& key : {spec.offline_asset, spec.error_asset, spec.elsewhere_asset}) {
    if (auto checked = check_shell_page(app_st.view.assets, key); !checked) return std::unexpected(checked.error());
  }

  auto state = std::make_unique<WindowState>();
  state->label = spec.label;
  state->web_view = create_web_view(app_st, spec);
  state->on_navigation = std::move(spec.on_navigation);
  state->on_new_window = std::move(spec.on_new_window);
  state->on_download = std::move(spec.on_download);
  state->pages = ShellPages{.assets = app_st.view.assets,
                            .offline_key = std::move(spec.offline_asset),
                            .error_key = std::move(spec.error_asset),
                            .elsewhere_key = std::move(spec.elsewhere_asset),
                            .home = url::href(spec.start_url)};
  WebKitWebView* view = state->web_view.get();

  // The application window takes its own reference through the application;
  // the shell keeps the window until the user closes it.
  auto* window = GTK_WINDOW(gtk_application_window_new(app.native()));
  gtk_window_set_title(window, spec.title.c_str());
  gtk_window_set_default_size(window, to_pixels(spec.inner_size.width), to_pixels(spec.inner_size.height));
  // The menu bar is part of the content area: the inner size and its minimum
  // hold for the menu bar and the web view together.
  GtkWidget* content = with_menu_bar(GTK_APPLICATION_WINDOW(window), GTK_WIDGET(view));
  if (spec.min_inner_size) {
    gtk_widget_set_size_request(content, to_pixels(spec.min_inner_size->width),
                                to_pixels(spec.min_inner_size->height));
  }
  gtk_window_set_child(window, content);
  install_window_actions(GTK_APPLICATION_WINDOW(window));
  install_menu_keys(window);
  guard_drops(window, GTK_WIDGET(view));
  set_window_icon(window, app_st.view.window_icon);
  if (spec.content_protected) state->content_protection_active = apply_content_protection(window);

  // Download links are answered before the navigation hook could see them.
  connect_download_hooks(view, *state);
  connect_navigation_hooks(view, state.get());
  show_offline_page_on_network_failure(view, state.get());
  track_top_level_documents(view, state.get());
  track_user_input(window, view, state.get());
  recover_from_process_ends(view, state.get());
  refuse_page_requests(view);
  attach_window_state(window, std::move(state));

  webkit_web_view_load_uri(view, url::href(spec.start_url).c_str());
  gtk_window_present(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return WindowRef{window};
}

std::expected<void, std::string> navigate(const WebViewRef& view, const url::Url& target) {
  if (!view.native()) return std::unexpected(std::string("no web view"));
  webkit_web_view_load_uri(view.native(), url::href(target).c_str());
  return {};
}

}  // namespace shell
