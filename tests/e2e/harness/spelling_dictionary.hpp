// A hunspell dictionary of the test's own, in the first of the app's shared
// data folders, where enchant's hunspell provider looks before the
// machine's (the app points enchant's user folder at nothing, so that it
// writes no word lists), so that the dictionaries installed on the machine
// change nothing: its words exist in no real language, and only this
// dictionary can suggest them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Writes `hunspell/<language>.dic` and `.aff` with `words` under
// `data_folder`, the first folder of the app's XDG_DATA_DIRS.
void install_spelling_dictionary(const std::filesystem::path& data_folder, const std::string& language,
                                 const std::vector<std::string>& words);

}  // namespace e2e
