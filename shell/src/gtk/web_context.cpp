#include "web_context.hpp"

#include <string_view>
#include <vector>

#include "core/memory_bound.hpp"
#include "core/spelling_languages.hpp"

namespace shell {
namespace {

bool g_word_lists_in_memory = false;

// Dutch and the user's own languages. WebKit loads only the languages enchant
// has a dictionary for and skips the others, so a language without one
// costs nothing; without any, fields are simply not checked.
void check_spelling(WebKitWebContext* context) {
  std::vector<std::string_view> locale;
  for (const char* const* name = g_get_language_names(); *name; ++name) locale.emplace_back(*name);
  const std::vector<std::string> languages = spelling_languages(locale);
  std::vector<const char*> names;
  for (const std::string& language : languages) names.push_back(language.c_str());
  names.push_back(nullptr);
  webkit_web_context_set_spell_checking_enabled(context, TRUE);
  webkit_web_context_set_spell_checking_languages(context, names.data());
}

Result<GRef<WebKitWebContext>> new_web_context(const MemoryBound& bound) {
  auto settings = pressure_settings(bound);
  if (!settings) return std::unexpected(settings.error());
  if (!*settings) return GRef<WebKitWebContext>::adopt(webkit_web_context_new());

  const PressureSettings& s = **settings;
  GUnique<WebKitMemoryPressureSettings> pressure(webkit_memory_pressure_settings_new());
  webkit_memory_pressure_settings_set_memory_limit(pressure.get(), s.limit_mib);
  // Each setter refuses a value out of order with the ones already set
  // (WebKit's defaults at first: 0.33, 0.5 and no end), so the thresholds
  // are moved in an order that keeps them in order at every step.
  webkit_memory_pressure_settings_set_kill_threshold(pressure.get(), s.kill);
  if (s.conservative < webkit_memory_pressure_settings_get_strict_threshold(pressure.get())) {
    webkit_memory_pressure_settings_set_conservative_threshold(pressure.get(), s.conservative);
    webkit_memory_pressure_settings_set_strict_threshold(pressure.get(), s.strict);
  } else {
    webkit_memory_pressure_settings_set_strict_threshold(pressure.get(), s.strict);
    webkit_memory_pressure_settings_set_conservative_threshold(pressure.get(), s.conservative);
  }
  webkit_memory_pressure_settings_set_poll_interval(pressure.get(), s.poll_seconds);
  // The settings are a construct-only property: every web process the
  // context starts gets them.
  return GRef<WebKitWebContext>::adopt(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure.get(), nullptr)));
}

}  // namespace

void keep_word_lists_in_memory() {
  if (g_getenv(WORD_LIST_FOLDER_VARIABLE)) return;
  // A device, not a folder: nothing can be made under it, not even by root.
  g_word_lists_in_memory = g_setenv(WORD_LIST_FOLDER_VARIABLE, "/dev/null", FALSE) != FALSE;
}

bool word_lists_kept_in_memory() { return g_word_lists_in_memory; }

Result<GRef<WebKitWebContext>> create_web_context(const MemoryBound& bound) {
  auto context = new_web_context(bound);
  if (context) check_spelling(context->get());
  return context;
}

}  // namespace shell
