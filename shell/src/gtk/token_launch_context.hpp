// A launch context that hands out one activation token obtained beforehand,
// so that a launch can run away from the main thread, where the display's
// own launch context may not be used.
#pragma once

#include <gio/gio.h>

#include <string>

#include "toolkit/gref.hpp"

namespace shell {

// `token` may be empty: then the launched program gets none, not even one
// this process inherited. Otherwise it reaches the program as
// XDG_ACTIVATION_TOKEN and DESKTOP_STARTUP_ID (both: which one a program
// reads depends on the display system it picks) and, for a program started
// over D-Bus, in the activation's platform data.
GRef<GAppLaunchContext> token_launch_context(const std::string& token);

}  // namespace shell
