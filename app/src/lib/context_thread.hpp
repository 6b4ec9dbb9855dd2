#pragma once

#include "shell/error.hpp"
#include <string>

#include "app_context.hpp"

namespace brisvelde {

// Builds the context on a thread of its own with an 8 MiB stack and waits for
// it. On failure the report has been written and the caller ends the process.
// A thread that cannot be started is reported here too.
shell::Result<AppContext> build_context_on_own_thread(shell::EmbeddedAssets assets);

inline constexpr std::size_t CONTEXT_THREAD_STACK = 8 * 1024 * 1024;

}  // namespace brisvelde
