#include "core/spelling_languages.hpp"

#include <algorithm>

#include "url/text.hpp"

namespace shell {
namespace {

constexpr std::string_view kDutch = "nl";

// language[_territory]: two or three letters, then two letters or three
// digits (es_419). Anything else would only make enchant look for a file
// under a name we did not mean.
bool is_dictionary_name(std::string_view name) {
  const auto underscore = name.find('_');
  const std::string_view language = name.substr(0, underscore);
  if (language.size() < 2 || language.size() > 3 || !std::ranges::all_of(language, url::is_ascii_alpha)) return false;
  if (underscore == std::string_view::npos) return true;
  const std::string_view territory = name.substr(underscore + 1);
  return (territory.size() == 2 && std::ranges::all_of(territory, url::is_ascii_alpha)) ||
         (territory.size() == 3 && std::ranges::all_of(territory, url::is_ascii_digit));
}

}  // namespace

std::vector<std::string> spelling_languages(std::span<const std::string_view> locale_names) {
  std::vector<std::string> languages{std::string(kDutch)};
  const auto language_of = [](std::string_view name) { return name.substr(0, name.find('_')); };
  for (std::string_view name : locale_names) {
    // "de_DE.UTF-8@euro": the encoding comes before the modifier.
    name = name.substr(0, name.find_first_of(".@"));
    if (name == "C" || name == "POSIX" || !is_dictionary_name(name)) continue;
    const bool language_listed = std::ranges::any_of(
        languages, [&](const std::string& listed) { return language_of(listed) == language_of(name); });
    if (!language_listed) languages.emplace_back(name);
  }
  return languages;
}

}  // namespace shell
