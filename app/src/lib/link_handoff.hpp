#pragma once

#include "shell/app.hpp"

namespace brisvelde {

// The link hand-off facility: LINK_HANDOFF_SCRIPT in every page, and its
// open-link command, which the empty grant table refuses to every page.
shell::Facility link_handoff_facility();

}  // namespace brisvelde
