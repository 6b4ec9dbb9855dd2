#include "policy.hpp"

#include <webkit/webkit.h>

#include "download_policy.hpp"
#include "navigation.hpp"
#include "toolkit/guard.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

PolicyAnswer decide(WindowState& state, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      // Downloads first: the navigation hook never sees a download link.
      if (take_download_link(state, action)) return PolicyAnswer::download;
      return allows_navigation(state, action) ? PolicyAnswer::use : PolicyAnswer::ignore;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      return response_policy(state, WEBKIT_RESPONSE_POLICY_DECISION(decision));
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      // Answered in "create", which sees every request for a new window
      // (window.open never comes here).
      break;
  }
  return PolicyAnswer::web_view_default;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  // A failing hook or rule loads nothing.
  switch (guarded("decide-policy", PolicyAnswer::ignore, [&] { return decide(state, decision, type); })) {
    case PolicyAnswer::use:
      webkit_policy_decision_use(decision);
      return TRUE;
    case PolicyAnswer::ignore:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case PolicyAnswer::download:
      webkit_policy_decision_download(decision);
      return TRUE;
    case PolicyAnswer::web_view_default:
      break;
  }
  return FALSE;
}

}  // namespace

void decide_policies(WindowState& state) {
  state.connections.push_back(connect_signal(state.web_view.get(), "decide-policy", on_decide_policy, &state));
}

}  // namespace shell
