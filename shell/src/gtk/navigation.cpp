#include "navigation.hpp"

#include <optional>
#include <string_view>

#include "url/url.hpp"

namespace shell {
namespace {

std::optional<url::Url> parse_request_uri(WebKitURIRequest* request) {
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return url::parse(uri ? std::string_view(uri) : std::string_view{});
}

bool decide_navigation(WindowState& state, WebKitNavigationAction* action) {
  // An address the parser rejects is never loaded.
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

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer user_data) {
  auto& state = *static_cast<WindowState*>(user_data);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    // New-window decisions are answered in "create", which sees every
    // request (window.open never comes here); responses are left to the
    // web view's own handling.
    return FALSE;
  }
  bool allowed = false;
  try {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    allowed = decide_navigation(state, action);
  } catch (...) {
    allowed = false;
  }
  if (allowed) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// Every request for a new window ends here; returning no view means no window.
// WebKit asks only for requests that come from the user's action: a page's
// own window.open, or a form it submits itself, is blocked before.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer user_data) {
  auto& state = *static_cast<WindowState*>(user_data);
  try {
    auto* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    const std::string_view text = uri && *uri ? std::string_view(uri) : std::string_view("about:blank");
    auto target = url::parse(text);
    if (target && state.on_new_window) (void)state.on_new_window(*target, WindowFeatures{});
  } catch (...) {
    // A failing hook still creates no window.
  }
  return nullptr;
}

}  // namespace

void connect_navigation_hooks(WebKitWebView* view, WindowState* state) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), state);
  g_signal_connect(view, "create", G_CALLBACK(on_create), state);
}

}  // namespace shell
