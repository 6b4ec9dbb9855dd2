#include "spelling.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "core/spelling_languages.hpp"

namespace shell {
namespace {

bool g_word_lists_in_memory = false;

}  // namespace

void keep_word_lists_in_memory() {
  if (g_getenv(WORD_LIST_FOLDER_VARIABLE)) return;
  // A device, not a folder: nothing can be made under it, not even by root.
  g_word_lists_in_memory = g_setenv(WORD_LIST_FOLDER_VARIABLE, "/dev/null", FALSE) != FALSE;
}

bool word_lists_kept_in_memory() { return g_word_lists_in_memory; }

// WebKit loads only the languages enchant has a dictionary for and skips the
// others, so a language without one costs nothing; without any, fields are
// simply not checked.
void start_spelling(WebKitWebContext* context) {
  if (webkit_web_context_get_spell_checking_enabled(context)) return;
  std::vector<std::string_view> locale;
  for (const char* const* name = g_get_language_names(); *name; ++name) locale.emplace_back(*name);
  const std::vector<std::string> languages = spelling_languages(locale);
  std::vector<const char*> names;
  for (const std::string& language : languages) names.push_back(language.c_str());
  names.push_back(nullptr);
  webkit_web_context_set_spell_checking_enabled(context, TRUE);
  webkit_web_context_set_spell_checking_languages(context, names.data());
}

}  // namespace shell
