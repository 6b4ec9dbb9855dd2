// The web view's load errors in the core's terms.
#pragma once

#include <glib.h>

#include "core/load_failure.hpp"

namespace shell {

// What `domain` and `code`, as GIO, GLib's resolver and WebKit define them,
// mean for the core's rules. A code counts only in its own domain.
[[nodiscard]] LoadError load_error_of(GQuark domain, int code) noexcept;

}  // namespace shell
