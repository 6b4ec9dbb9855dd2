#include "spelling_dictionary.hpp"

#include <fstream>

namespace e2e {

void install_spelling_dictionary(const std::filesystem::path& data_folder, const std::string& language,
                                 const std::vector<std::string>& words) {
  const std::filesystem::path folder = data_folder / "hunspell";
  // The test's data folders mirror the machine's with links: never write
  // through one into the machine's own folder.
  if (std::filesystem::is_symlink(folder)) std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
  // TRY: the letters hunspell tries when it looks for suggestions.
  std::ofstream(folder / (language + ".aff")) << "SET UTF-8\nTRY eiarnldstovbkgpmhcuwzfjy\n";
  std::ofstream dic(folder / (language + ".dic"));
  dic << words.size() << "\n";
  for (const std::string& word : words) dic << word << "\n";
}

}  // namespace e2e
