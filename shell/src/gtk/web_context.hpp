// The app's one web process pool, with the memory bound of its processes.
#pragma once

#include <webkit/webkit.h>

#include "shell/app.hpp"
#include "shell/error.hpp"
#include "toolkit/gref.hpp"

namespace shell {

// Fails on a bound WebKit would refuse (core/memory_bound.hpp), rather than
// run unbounded.
Result<GRef<WebKitWebContext>> create_web_context(const MemoryBound& bound);

}  // namespace shell
