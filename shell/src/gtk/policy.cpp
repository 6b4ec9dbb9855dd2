#include "policy.hpp"

#include <webkit/webkit.h>

#include <optional>

#include "download_policy.hpp"
#include "navigation.hpp"
#include "toolkit/guard.hpp"
#include "toolkit/hand_off.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

// What the handler does with a decision: the answer, and an address to hand
// to the desktop once the answer is given.
struct Decided {
  PolicyAnswer answer = PolicyAnswer::ignore;
  std::optional<url::Url> hand_off;
};

Decided decide(WindowState& state, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      // Downloads first: the navigation hook never sees a download link.
      if (take_download_link(state, action)) return {PolicyAnswer::download, {}};
      NavigationAnswer navigation = answer_navigation(state, action);
      return {navigation.allowed ? PolicyAnswer::use : PolicyAnswer::ignore, std::move(navigation.hand_off)};
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      return {response_policy(state, WEBKIT_RESPONSE_POLICY_DECISION(decision)), {}};
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      // Answered in "create", which sees every request for a new window
      // (window.open never comes here).
      break;
  }
  return {PolicyAnswer::web_view_default, {}};
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  // A failing hook or rule loads nothing.
  Decided decided = guarded("decide-policy", Decided{}, [&] { return decide(state, decision, type); });
  switch (decided.answer) {
    case PolicyAnswer::use:
      webkit_policy_decision_use(decision);
      break;
    case PolicyAnswer::ignore:
      webkit_policy_decision_ignore(decision);
      break;
    case PolicyAnswer::download:
      webkit_policy_decision_download(decision);
      break;
    case PolicyAnswer::web_view_default:
      return FALSE;
  }
  // The web view has its answer; the window the user acted in lends its
  // display for the activation token.
  if (decided.hand_off) hand_off(gtk_widget_get_display(GTK_WIDGET(view)), *decided.hand_off);
  return TRUE;
}

}  // namespace

void decide_policies(WindowState& state) {
  state.connections.push_back(connect_signal(state.web_view.get(), "decide-policy", on_decide_policy, &state));
}

}  // namespace shell
