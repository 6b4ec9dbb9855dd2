#include "navigation_request.hpp"

#include "address_policy.hpp"
#include "handoff_decision.hpp"

namespace brisvelde {

shell::NavigationDecision on_navigation_request(const shell::NavigationRequest& request) {
  if (is_allowed_url(request.url)) return shell::Allow{};
  // Only the user's own action may send an address to the desktop; otherwise
  // any page, or anything it embeds, could launch applications at will. A
  // load that would leave the window empty is no such action even after a
  // click (the start-up load, a retry, their redirects): the shell's
  // elsewhere page stands in, and its button hands off on the user's word.
  if (!request.user_initiated || request.leaves_window_empty) return shell::Refuse{};
  return std::visit([](auto decision) -> shell::NavigationDecision { return decision; },
                    refuse_or_hand_off(request.url));
}

}  // namespace brisvelde
