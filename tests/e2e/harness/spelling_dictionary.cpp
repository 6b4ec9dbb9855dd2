#include "spelling_dictionary.hpp"

#include <fstream>

namespace e2e {

void install_spelling_dictionary(const std::filesystem::path& config_home, const std::string& language,
                                 const std::vector<std::string>& words) {
  const std::filesystem::path enchant = config_home / "enchant";
  std::filesystem::create_directories(enchant / "hunspell");
  // Another provider (aspell, nuspell) would read the machine's own files.
  std::ofstream(enchant / "enchant.ordering") << "*:hunspell\n";
  // TRY: the letters hunspell tries when it looks for suggestions.
  std::ofstream(enchant / "hunspell" / (language + ".aff")) << "SET UTF-8\nTRY eiarnldstovbkgpmhcuwzfjy\n";
  std::ofstream dic(enchant / "hunspell" / (language + ".dic"));
  dic << words.size() << "\n";
  for (const std::string& word : words) dic << word << "\n";
}

}  // namespace e2e
