#include "navigation_request.hpp"

#include "address_policy.hpp"
#include "external_handoff.hpp"

namespace brisvelde {

bool on_navigation_request(const shell::NavigationRequest& request) {
  const bool allowed = is_allowed_url(request.url);
  // Only the user's own action may send an address to the desktop; otherwise
  // any page, or anything it embeds, could launch applications at will. A
  // load that would leave the window empty is no such action even after a
  // click (the start-up load, a retry, their redirects): the shell's
  // elsewhere page stands in, and its button hands off on the user's word.
  if (!allowed && request.user_initiated && !request.leaves_window_empty) hand_off(request.url);
  return allowed;
}

}  // namespace brisvelde
