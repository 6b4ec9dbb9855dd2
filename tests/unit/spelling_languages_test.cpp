#include "core/spelling_languages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Names = std::vector<std::string_view>;
using Languages = std::vector<std::string>;

TEST(SpellingLanguages, DutchFirstThenEachOfTheLocalesLanguagesOnceByItsFirstName) {
  struct Case {
    Names locale;  // as g_get_language_names() lists them
    Languages languages;
  };
  const Case cases[] = {
      {{"C"}, {"nl"}},
      {{}, {"nl"}},
      {{"C.UTF-8", "C"}, {"nl"}},
      {{"POSIX", "C"}, {"nl"}},
      {{"nl_NL.UTF-8", "nl_NL", "nl.UTF-8", "nl", "C"}, {"nl"}},
      {{"nl_BE.UTF-8", "nl_BE", "nl.UTF-8", "nl", "C"}, {"nl"}},
      {{"de_DE@euro", "de_DE", "de@euro", "de", "C"}, {"nl", "de_DE"}},
      {{"de_DE.UTF-8@euro", "de_DE.UTF-8", "de_DE@euro", "de_DE", "de.UTF-8@euro", "de.UTF-8", "de@euro", "de", "C"},
       {"nl", "de_DE"}},
      // LANGUAGE=fy:en_GB with LANG=en_GB.UTF-8
      {{"fy", "en_GB.UTF-8", "en_GB", "en.UTF-8", "en", "C"}, {"nl", "fy", "en_GB"}},
      {{"sr_RS@latin", "sr_RS", "sr@latin", "sr", "C"}, {"nl", "sr_RS"}},
      {{"es_419.UTF-8", "es_419", "es", "C"}, {"nl", "es_419"}},
      {{"fil_PH", "fil"}, {"nl", "fil_PH"}},
      // LANGUAGE=en_GB:de:en_US: two English names, one dictionary.
      {{"en_GB", "de", "en_US", "en", "C"}, {"nl", "en_GB", "de"}},
      // What is no language tag never reaches enchant as a file name.
      {{"", "../../etc/x", "nl/../en", "e", "english", "de_DEU", "de_D1", "de_", "_DE", "en_US"}, {"nl", "en_US"}},
  };
  for (const Case& c : cases) {
    std::string trace;
    for (std::string_view n : c.locale) trace += std::string(n) + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(shell::spelling_languages(c.locale), c.languages);
  }
}

}  // namespace
