// The app's one web process pool, with the memory bound of its processes
// and spell checking in Dutch and the user's own languages.
#pragma once

#include <webkit/webkit.h>

#include "shell/app.hpp"
#include "shell/error.hpp"
#include "toolkit/gref.hpp"

namespace shell {

// The spelling library keeps a personal word list per language and makes
// its files (empty, since the app offers no "learn" entry) as soon as a
// language is loaded. The app writes no files of its own, so the library is
// pointed at a folder that can never be made: it then keeps the lists in
// memory. Called before the toolkit starts any thread, since it sets the
// process's environment; a folder the user set is left alone.
void keep_word_lists_in_memory();

// Whether keep_word_lists_in_memory() set the variable: programs the app
// starts for the user must not inherit it.
[[nodiscard]] bool word_lists_kept_in_memory();
inline constexpr char WORD_LIST_FOLDER_VARIABLE[] = "ENCHANT_CONFIG_DIR";

// Fails on a bound WebKit would refuse (core/memory_bound.hpp), rather than
// run unbounded.
Result<GRef<WebKitWebContext>> create_web_context(const MemoryBound& bound);

}  // namespace shell
