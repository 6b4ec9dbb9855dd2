#include "navigation.hpp"

#include <string>
#include <string_view>
#include <variant>

#include "toolkit/guard.hpp"
#include "url/url.hpp"
#include "window_page.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

const char* request_uri(WebKitNavigationAction* action) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}

// Every request for a new window ends here; returning no view means no window.
// WebKit asks only for requests that come from the user's action: a page's
// own window.open, or a form it submits itself, is blocked before. Of those
// the user's action makes, only the first carries its allowance.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  // A failing hook still creates no window.
  guarded("create", [&] {
    const std::string_view uri = request_uri(action);
    const auto target = url::parse(uri.empty() ? std::string_view("about:blank") : uri);
    const bool gesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
    (void)feed_window_page(state, NewWindowAsked{target ? &*target : nullptr, gesture});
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
  // server answers.
  const bool redirect = webkit_navigation_action_is_redirect(action) != FALSE;
  const NavigationAsk ask =
      ask_navigation(state.page, webkit_navigation_action_is_user_gesture(action) != FALSE, redirect);
  NavigationDecision decision = state.on_navigation(NavigationRequest{*target, ask.user, redirect, ask.leaves_empty});
  const bool allowed = std::holds_alternative<Allow>(decision);
  (void)feed_window_page(state, NavigationDecided{uri, *target, ask, allowed});
  auto* away = std::get_if<HandOff>(&decision);
  return {.allowed = allowed, .hand_off = away ? std::optional(std::move(away->address)) : std::nullopt};
}

void answer_new_window_requests(WindowState& state) {
  state.connections.push_back(connect_signal(state.web_view.get(), "create", on_create, &state));
}

}  // namespace shell
