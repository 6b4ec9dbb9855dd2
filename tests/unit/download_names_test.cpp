/*
 * Runs tables of inputs through the download naming functions and compares each result with a
 * written-out answer. A suggested name is first reduced to one plain file name, then given a
 * number before its first dot, and then tried in numbered forms until one is not taken. The last
 * group reads a disposition value and tells an attachment from anything else. The cases share no
 * state, so their order within a table does not matter.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "core/download_names.hpp"

namespace {

using namespace std::string_literals;

// Counts copies, not bytes: repeat("é", 150) is 300 bytes, because é takes two in UTF-8.
std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Holds std::string so that a NUL inside a name survives; such cases need the s suffix, or the
// literal would end at the NUL.
struct NameCase {
  std::string suggested;
  std::string expected;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.suggested); }

class SanitizedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SanitizedName, IsOneNormalFileName) {
  const auto& c = GetParam();
  const std::string name = shell::sanitize_download_name(c.suggested);
  EXPECT_EQ(name, c.expected);
  // A single pass must settle the name: a cut that left a dot or space at the end would show up
  // here.
  EXPECT_EQ(shell::sanitize_download_name(name), name) << "sanitising twice changes the name";
  EXPECT_LE(name.size(), shell::kMaxDownloadNameBytes);
}

// Leading dots go before the slash is replaced, so "../buiten.txt" gives "_buiten.txt", and a name
// with nothing left becomes "download". The long results count bytes: 196 letters and ".txt" make
// 200, as do 98 é of two bytes each. With an "a" in front only 97 é fit, 199 bytes in all, since
// the 200th would be half a character. An extension of 300 letters is too long to keep, so that
// name is simply cut at 200.
INSTANTIATE_TEST_SUITE_P(
    Cases, SanitizedName,
    ::testing::Values(NameCase{"rapport.pdf", "rapport.pdf"}, NameCase{"name.tar.gz", "name.tar.gz"},
                      NameCase{"é.txt", "é.txt"}, NameCase{"", "download"}, NameCase{".", "download"},
                      NameCase{"..", "download"}, NameCase{"....", "download"}, NameCase{" . ", "download"},
                      NameCase{"../buiten.txt", "_buiten.txt"}, NameCase{"/etc/passwd", "_etc_passwd"},
                      NameCase{"a/b", "a_b"}, NameCase{"a\\b", "a_b"}, NameCase{"a\0b"s, "a_b"},
                      NameCase{"regel\neinde\r", "regel_einde_"}, NameCase{"tab\tnaam", "tab_naam"},
                      NameCase{"del\x7f", "del_"}, NameCase{".verborgen", "verborgen"}, NameCase{"naam.", "naam"},
                      NameCase{"  ruimte  ", "ruimte"}, NameCase{"-rf", "-rf"},
                      // Long names keep a short extension and never split a UTF-8 sequence.
                      NameCase{repeat("a", 300) + ".txt", repeat("a", 196) + ".txt"},
                      NameCase{repeat("é", 150) + ".txt", repeat("é", 98) + ".txt"},
                      NameCase{"a" + repeat("é", 150) + ".txt", "a" + repeat("é", 97) + ".txt"},
                      NameCase{"a." + repeat("b", 300), "a." + repeat("b", 198)}));

struct NumberCase {
  const char* name;
  unsigned number;
  const char* expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.name << "\" " << c.number; }

class NumberedName : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberedName, PutsTheNumberBeforeTheFirstDot) {
  const auto& c = GetParam();
  EXPECT_EQ(shell::numbered_download_name(c.name, c.number), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberedName,
                         ::testing::Values(NumberCase{"name.tar.gz", 1, "name (1).tar.gz"},
                                           NumberCase{"name.tar.gz", 2, "name (2).tar.gz"},
                                           NumberCase{"LEESMIJ", 1, "LEESMIJ (1)"},
                                           NumberCase{"a.b", 10, "a (10).b"}, NumberCase{".x", 1, " (1).x"},
                                           NumberCase{"x.", 3, "x (3)."}, NumberCase{"", 1, " (1)"}));

TEST(FirstFreeName, SkipsEveryTakenName) {
  struct Case {
    std::set<std::string> taken;
    std::string name;
    std::optional<std::string> expected;
  };
  std::set<std::string> all_taken{"x"};
  // The bound is inclusive: with "x" and each numbered form up to the limit taken, the search must
  // give up and return nullopt.
  for (unsigned n = 1; n <= shell::kMostNumberedNames; ++n) all_taken.insert(shell::numbered_download_name("x", n));
  // The lowest free number wins, so a gap at (1) is filled even when (2) is taken.
  const Case cases[] = {
      {{}, "name.tar.gz", "name.tar.gz"},
      {{"name.tar.gz"}, "name.tar.gz", "name (1).tar.gz"},
      {{"name.tar.gz", "name (1).tar.gz"}, "name.tar.gz", "name (2).tar.gz"},
      {{"name.tar.gz", "name (2).tar.gz"}, "name.tar.gz", "name (1).tar.gz"},
      {{"name (1).tar.gz"}, "name.tar.gz", "name.tar.gz"},
      {{"LEESMIJ"}, "LEESMIJ", "LEESMIJ (1)"},
      {all_taken, "x", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto taken = [&](const std::string& name) { return c.taken.contains(name); };
    EXPECT_EQ(shell::first_free_download_name(c.name, taken), c.expected) << c.name;
  }
}

struct DispositionCase {
  std::string value;
  bool attachment;
};

void PrintTo(const DispositionCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.value); }

class Disposition : public ::testing::TestWithParam<DispositionCase> {};

TEST_P(Disposition, IsAnAttachmentByItsFirstPartOnly) {
  EXPECT_EQ(shell::is_attachment(GetParam().value), GetParam().attachment) << "'" << GetParam().value << "'";
}

// The text before the first semicolon counts, trimmed of ASCII whitespace and compared without
// regard to case. A no-break space, a quote or a NUL is not trimmed, so those values are no
// attachment.
INSTANTIATE_TEST_SUITE_P(
    Cases, Disposition,
    ::testing::Values(DispositionCase{"attachment", true}, DispositionCase{"ATTACHMENT; filename=x.pdf", true},
                      DispositionCase{" attachment ; filename*=UTF-8''%C3%A9.txt", true},
                      DispositionCase{"AtTaChMeNt", true}, DispositionCase{"\tattachment\r\n", true},
                      DispositionCase{"attachment;", true}, DispositionCase{"attachment;;inline", true},
                      DispositionCase{"inline", false}, DispositionCase{"inline; filename=attachment", false},
                      DispositionCase{"attachments", false}, DispositionCase{"attachmentx; a=b", false},
                      DispositionCase{"", false}, DispositionCase{";attachment", false},
                      DispositionCase{"form-data; name=attachment", false}, DispositionCase{"attach ment", false},
                      DispositionCase{"\"attachment\"", false}, DispositionCase{"attachment\0"s, false},
                      DispositionCase{"ATTACHMENT\xc2\xa0", false}));

}  // namespace
