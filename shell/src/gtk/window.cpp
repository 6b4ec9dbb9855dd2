// Windows with a single web view, built from a WindowSpec.
#include <cmath>

#include "app_state.hpp"
#include "channel_handler.hpp"
#include "content_protection.hpp"
#include "download_files.hpp"
#include "download_policy.hpp"
#include "drop_guard.hpp"
#include "keys.hpp"
#include "menu_actions.hpp"
#include "menu_bar.hpp"
#include "navigation.hpp"
#include "page_requests.hpp"
#include "text_field_menu.hpp"
#include "policy.hpp"
#include "shell/window.hpp"
#include "shell_pages.hpp"
#include "handles.hpp"
#include "web_view.hpp"
#include "window_events.hpp"
#include "window_icon.hpp"
#include "window_page.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

int to_pixels(double logical) { return static_cast<int>(std::lround(logical)); }

const GrantTable& nothing_granted() {
  static const GrantTable table;
  return table;
}

}  // namespace

std::optional<WebViewRef> WindowRef::web_view() const {
  const WindowState* state = window_state(m_window);
  if (!state || !state->web_view) return std::nullopt;
  return Handles::web_view(state->web_view.get());
}

bool WindowRef::content_protection_active() const {
  const WindowState* state = window_state(m_window);
  return state && state->content_protection_active;
}

std::optional<WindowRef> find_window(const AppHandle& app, std::string_view label) {
  for (GList* l = gtk_application_get_windows(Handles::application(app)); l; l = l->next) {
    auto* window = GTK_WINDOW(l->data);
    if (const WindowState* state = window_state(window); state && state->label == label) {
      return Handles::window(window);
    }
  }
  return std::nullopt;
}

Result<WindowRef> build_window(const AppHandle& app, WindowSpec spec) {
  if (find_window(app, spec.label)) return std::unexpected(Error("a window labelled '" + spec.label + "' exists already"));
  GtkApplication* application = Handles::application(app);
  AppState& app_st = app_state(application);
  for (const std::string& key : {spec.offline_asset, spec.error_asset, spec.elsewhere_asset, spec.memory_asset}) {
    if (auto checked = check_shell_page(app_st.shell_context.assets, key); !checked) return std::unexpected(checked.error());
  }

  // The application window takes its own reference through the application;
  // the shell keeps the window until the user closes it. The window owns its
  // state from here on.
  auto* window = GTK_WINDOW(gtk_application_window_new(application));
  attach_window_state(window, std::make_unique<WindowState>());
  WindowState& state = *window_state(window);
  state.label = spec.label;
  state.on_navigation = std::move(spec.on_navigation);
  state.on_new_window = std::move(spec.on_new_window);
  state.on_download = std::move(spec.on_download);
  state.pages = ShellPages{.assets = app_st.shell_context.assets,
                           .offline_key = std::move(spec.offline_asset),
                           .error_key = std::move(spec.error_asset),
                           .elsewhere_key = std::move(spec.elsewhere_asset),
                           .memory_key = std::move(spec.memory_asset),
                           .home = url::href(spec.start_url)};
  state.release_when_quiet = spec.release_caches_when_quiet;
  set_up_window_page(state);
  state.grants = app_st.shell_context.grants ? app_st.shell_context.grants : &nothing_granted();
  create_web_view(app_st, spec, state);
  WebKitWebView* view = state.web_view.get();

  gtk_window_set_title(window, spec.title.c_str());
  gtk_window_set_default_size(window, to_pixels(spec.inner_size.width), to_pixels(spec.inner_size.height));
  // The menu bar is part of the content area: the inner size and its minimum
  // hold for the menu bar and the web view together.
  GtkWidget* content = with_menu_bar(GTK_APPLICATION_WINDOW(window), GTK_WIDGET(view), state);
  if (spec.min_inner_size) {
    gtk_widget_set_size_request(content, to_pixels(spec.min_inner_size->width),
                                to_pixels(spec.min_inner_size->height));
  }
  gtk_window_set_child(window, content);
  install_window_actions(GTK_APPLICATION_WINDOW(window));
  install_menu_keys(window);
  guard_drops(window, GTK_WIDGET(view));
  set_window_icon(window, app_st.shell_context.window_icon);
  if (spec.content_protected) state.content_protection_active = apply_content_protection(window);

  watch_download_links(state);
  decide_policies(state);
  answer_new_window_requests(state);
  save_downloads(state);
  follow_window_events(state);
  refuse_page_requests(view);
  trim_text_field_menu(view);

  webkit_web_view_load_uri(view, url::href(spec.start_url).c_str());
  gtk_window_present(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return Handles::window(window);
}

Result<void> navigate(const WebViewRef& view, const url::Url& target) {
  WebKitWebView* native = Handles::web_view(view);
  if (!native) return std::unexpected(Error("no web view"));
  webkit_web_view_load_uri(native, url::href(target).c_str());
  return {};
}

}  // namespace shell
