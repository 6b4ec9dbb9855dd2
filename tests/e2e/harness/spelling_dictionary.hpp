// A hunspell dictionary of the test's own, where enchant's hunspell provider
// looks first ($XDG_CONFIG_HOME/enchant/hunspell), so that the dictionaries
// installed on the machine change nothing: its words exist in no real
// language, and only this dictionary can suggest them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Writes `<language>.dic` and `.aff` with `words` under `config_home`, and
// has enchant ask hunspell first for every language.
void install_spelling_dictionary(const std::filesystem::path& config_home, const std::string& language,
                                 const std::vector<std::string>& words);

}  // namespace e2e
