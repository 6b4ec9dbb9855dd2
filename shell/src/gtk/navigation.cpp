#include "navigation.hpp"

#include <string>
#include <string_view>
#include <variant>

#include "shell_pages.hpp"
#include "toolkit/guard.hpp"
#include "toolkit/hand_off.hpp"
#include "url/url.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

const char* request_uri(WebKitNavigationAction* action) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}

gboolean show_elsewhere_page(gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  state.elsewhere_page.fired();
  // The safe answer: the window stays as it is.
  guarded("elsewhere page", [&] {
    const Placeholder values[] = {{"ADDRESS", state.elsewhere_target}, {"HOST", state.elsewhere_host}};
    (void)show_shell_page(state, state.pages.elsewhere_key, state.elsewhere_address, values);
  });
  return G_SOURCE_REMOVE;
}

// In place of a refused top-level load that would leave the window empty:
// the elsewhere page, under the address the window was loading, once the
// refusal has been answered.
void show_elsewhere_page_for(WindowState& state, const url::Url& target) {
  state.elsewhere_address = state.last_allowed_load.empty() ? state.pages.home : state.last_allowed_load;
  state.elsewhere_target = url::href(target);
  state.elsewhere_host = host_for_display(target);
  state.elsewhere_page.start_when_idle(show_elsewhere_page, &state);
}

// Every request for a new window ends here; returning no view means no window.
// WebKit asks only for requests that come from the user's action: a page's
// own window.open, or a form it submits itself, is blocked before. Of those
// the user's action makes, only the first carries its allowance.
GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  // A failing hook still creates no window.
  guarded("create", [&] {
    const std::string_view uri = request_uri(action);
    auto target = url::parse(uri.empty() ? std::string_view("about:blank") : uri);
    const bool user = state.allowance.carries(webkit_navigation_action_is_user_gesture(action) != FALSE, false);
    if (user) state.allowance.spend(false);
    if (!target || !state.on_new_window) return;
    const NewWindowDecision decision = state.on_new_window(NewWindowRequest{*target, WindowFeatures{}, user});
    if (const auto* here = std::get_if<LoadInWindow>(&decision)) {
      webkit_web_view_load_uri(view, url::href(here->address).c_str());
    } else if (const auto* away = std::get_if<HandOff>(&decision)) {
      hand_off(gtk_widget_get_display(GTK_WIDGET(view)), away->address);
    }
  });
  return nullptr;
}

}  // namespace

NavigationAnswer answer_navigation(WindowState& state, WebKitNavigationAction* action) {
  // An address the parser rejects is never loaded.
  const char* uri = request_uri(action);
  auto target = url::parse(uri);
  if (!target) return {};
  if (!state.on_navigation) return {.allowed = true, .hand_off = {}};
  // Every hop of a redirect comes here again. WebKit keeps the gesture of
  // the navigation that started the chain on each hop, however late the
  // server answers, and the allowance the navigation took carries on to its
  // hops, so a redirect of the user's click counts as that click's one.
  const bool redirect = webkit_navigation_action_is_redirect(action) != FALSE;
  const bool user = state.allowance.carries(webkit_navigation_action_is_user_gesture(action) != FALSE, redirect);
  // Without a site page, the window has nothing to stay on, except when the
  // user's own click on one of the shell's pages asks to leave.
  const bool leaves_empty = !state.showing_site_page && (redirect || !user);
  NavigationDecision decision = state.on_navigation(NavigationRequest{*target, user, redirect, leaves_empty});
  if (std::holds_alternative<Allow>(decision)) {
    if (!state.showing_site_page) state.last_allowed_load = uri;
    if (user && !redirect) state.allowance.taken_by_navigation();
    return {.allowed = true, .hand_off = {}};
  }
  if (user) state.allowance.spend(redirect);
  if (leaves_empty) show_elsewhere_page_for(state, *target);
  if (auto* away = std::get_if<HandOff>(&decision)) return {.allowed = false, .hand_off = std::move(away->address)};
  return {};
}

void answer_new_window_requests(WindowState& state) {
  state.connections.push_back(connect_signal(state.web_view.get(), "create", on_create, &state));
}

}  // namespace shell
