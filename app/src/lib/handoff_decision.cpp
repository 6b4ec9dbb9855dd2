#include "handoff_decision.hpp"

#include "address_policy.hpp"
#include "shell/log.hpp"

namespace brisvelde {

std::variant<shell::Refuse, shell::HandOff> refuse_or_hand_off(const url::Url& u) {
  if (may_hand_off(u)) return shell::HandOff{u};
  // The log names the scheme and host only: never what the user visited.
  shell::log_notice("not handed to the desktop: " + shell::address_for_log(u) +
                    " is no web, mail or telephone address");
  return shell::Refuse{};
}

}  // namespace brisvelde
