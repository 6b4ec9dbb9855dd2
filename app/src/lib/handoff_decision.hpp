#pragma once

#include <variant>

#include "shell/hooks.hpp"
#include "url/url.hpp"

namespace brisvelde {

// What becomes of a refused address the user asked for: handed to the
// desktop when its scheme is one the desktop may open for a page (see
// may_hand_off), refused otherwise, with a notice in the log naming the
// address's scheme and host only. The window carries on either way.
std::variant<shell::Refuse, shell::HandOff> refuse_or_hand_off(const url::Url& u);

}  // namespace brisvelde
