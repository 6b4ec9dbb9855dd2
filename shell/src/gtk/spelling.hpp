// Spell checking in the page's text fields: Dutch and the user's own
// languages, with their dictionaries loaded when the user first types.
#pragma once

#include <webkit/webkit.h>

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

// Turns spell checking on for every view of the context, once; later calls
// do nothing. A dictionary costs some 18 MiB and a tenth of a second to load,
// and only typing needs it, so the window calls this on the user's first key
// press (or a paste or menu click) rather than at start-up. Called before
// the web view sees that event: the page's process learns of it first.
void start_spelling(WebKitWebContext* context);

}  // namespace shell
