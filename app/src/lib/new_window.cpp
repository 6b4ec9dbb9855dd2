#include "new_window.hpp"

#include "address_policy.hpp"
#include "handoff_decision.hpp"

namespace brisvelde {

shell::NewWindowDecision on_new_window_request(const shell::NewWindowRequest& request) {
  if (is_allowed_url(request.url)) return shell::LoadInWindow{request.url};
  if (!request.user_initiated) return shell::Refuse{};
  return std::visit([](auto decision) -> shell::NewWindowDecision { return decision; },
                    refuse_or_hand_off(request.url));
}

}  // namespace brisvelde
