// The page scripts of the app, compiled in from scripts/*.js.
#pragma once

#include <string_view>

namespace brisvelde {

extern const std::string_view HARDENING_SCRIPT;
extern const std::string_view LINK_HANDOFF_SCRIPT;

}  // namespace brisvelde
