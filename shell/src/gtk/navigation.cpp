#include "navigation.hpp"

#include <optional>
#include <string_view>

#include "toolkit/guard.hpp"
#include "url/url.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

std::optional<url::Url> parse_request_uri(WebKitURIRequest* request) {
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return url::parse(uri ? std::string_view(uri) : std::string_view{});
}

// Every request for a new window ends here; returning no view means no window.
// WebKit asks only for requests that come from the user's action: a page's
// own window.open, or a form it submits itself, is blocked before.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  const auto& state = *static_cast<const WindowState*>(data);
  // A failing hook still creates no window.
  guarded("create", [&] {
    auto* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    const std::string_view text = uri && *uri ? std::string_view(uri) : std::string_view("about:blank");
    auto target = url::parse(text);
    if (target && state.on_new_window) (void)state.on_new_window(*target, WindowFeatures{});
  });
  return nullptr;
}

}  // namespace

bool allows_navigation(const WindowState& state, WebKitNavigationAction* action) {
  auto target = parse_request_uri(webkit_navigation_action_get_request(action));
  if (!target) return false;
  if (!state.on_navigation) return true;
  // Every hop of a redirect comes here again. WebKit keeps the gesture of
  // the navigation that started the chain on each hop, however late the
  // server answers, so a redirect of the user's click counts as the user's.
  const NavigationRequest request{*target, webkit_navigation_action_is_user_gesture(action) != FALSE,
                                  webkit_navigation_action_is_redirect(action) != FALSE};
  return state.on_navigation(request);
}

void answer_new_window_requests(WindowState& state) {
  state.connections.push_back(connect_signal(state.web_view.get(), "create", on_create, &state));
}

}  // namespace shell
