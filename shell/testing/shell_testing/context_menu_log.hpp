// Test build only: the items of each context menu the app's windows show,
// written to the log as WebKit's names for their actions, since the tests
// cannot read a popover's items from outside the process.
#pragma once

#include "shell/app.hpp"

namespace shell::testing {

// For every window open now; call it after the set-up step made them.
void log_context_menus(const AppHandle& app);

}  // namespace shell::testing
