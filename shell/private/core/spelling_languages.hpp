// The languages the web view checks spelling in. Pure.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Dutch first, then the user's own languages from the locale's names in
// order of preference (GLib's g_get_language_names(): "nl_NL.UTF-8",
// "de_DE@euro", "de", "C"), as dictionary names enchant accepts: encoding
// and modifier dropped, "C" and "POSIX" left out. Each language once, by the
// first name given for it: "nl" and "nl_NL" are one dictionary under two
// names, and each name would be loaded in full (some 18 MiB for Dutch);
// enchant itself falls back from "de_DE" to "de" when only that exists. A
// name that is no language tag ("../x", "") is skipped rather than passed on.
[[nodiscard]] std::vector<std::string> spelling_languages(std::span<const std::string_view> locale_names);

}  // namespace shell
