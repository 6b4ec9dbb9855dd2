/*
 * Exercises downloads that run under a marked temporary name: the final name, `.deel-`, and a
 * token of 16 lowercase hex digits. Two tests check that format and the token generator alone; the
 * fixture tests work on real files. There a started download leaves an empty partial file and a
 * record, named after the token, that holds the partial file's path. Finishing gives the file its
 * held name or the next free one, discarding removes it, and the sweep at start reads the records
 * to decide what may go. Folders are compared as whole sets of names, so an extra file fails a
 * test just as a missing one does.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "core/partial_download.hpp"

namespace {

namespace fs = std::filesystem;

// Appended to a partial file's whole name, this gives a second file that discarding and the sweep
// must remove as well.
constexpr std::string_view kCompanion = ".wkdownload";
// Fixed tokens let the tests spell out expected names in full; the second one plays another
// download in the same folder.
constexpr char kToken[] = "0123456789abcdef";
constexpr char kOtherToken[] = "fedcba9876543210";

TEST(PartialName, CarriesTheFinalNameAndTheToken) {
  EXPECT_EQ(shell::partial_download_name("rapport.pdf", kToken), "rapport.pdf.deel-0123456789abcdef");
  struct Case {
    std::string entry;
    std::optional<std::string> final_name;
  };
  // Only the last suffix is taken off, so an entry with two of them keeps the first as part of its
  // final name. The refused tokens differ from a good one in a single respect each: upper case, 15
  // digits, 17 digits, or a letter beyond `f`.
  const Case cases[] = {
      {"rapport.pdf.deel-0123456789abcdef", "rapport.pdf"},
      {"name (1).tar.gz.deel-fedcba9876543210", "name (1).tar.gz"},
      {"x.deel-0123456789abcdef.deel-fedcba9876543210", "x.deel-0123456789abcdef"},
      {".deel-0123456789abcdef", std::nullopt},  // no final name
      {"rapport.pdf", std::nullopt},
      {"rapport.pdf.deel-0123456789ABCDEF", std::nullopt},
      {"rapport.pdf.deel-0123456789abcde", std::nullopt},
      {"rapport.pdf.deel-0123456789abcdefa", std::nullopt},
      {"rapport.pdf.deel-0123456789abcdeg", std::nullopt},
      {"rapport.pdf-deel-0123456789abcdef", std::nullopt},
      {"rapport.pdf.deel-0123456789abcdef.wkdownload", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto held = shell::held_download_name(c.entry);
    // Comparing presence first, and stopping on a mismatch, makes the dereference of
    // `c.final_name` below valid.
    ASSERT_EQ(held.has_value(), c.final_name.has_value()) << c.entry;
    if (held) {
      EXPECT_EQ(held->final_name, *c.final_name) << c.entry;
    }
  }
}

TEST(PartialName, TokensAreFreshLowercaseHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string token = shell::new_download_token();
    EXPECT_TRUE(shell::is_download_token(token)) << token;
    seen.insert(token);
  }
  // The set drops duplicates, so a size of 100 means that no token came up twice.
  EXPECT_EQ(seen.size(), 100u);
}

// Within the fixture and its tests the bare name PartialDownload means this class, hence the
// qualified `shell::PartialDownload` for the library's type.
class PartialDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    m_dir = fs::temp_directory_path() /
            ("brisvelde-partial-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    // Only the download folder is made here. The records folder stays absent, so starting a
    // download has to create it.
    fs::create_directories(folder());
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path folder() const { return m_dir / "folder"; }
  fs::path records() const { return m_dir / "data" / "unfinished-downloads"; }
  // The temporary stream closes at the end of the statement, so the text can be read back at once.
  // An existing file is emptied first.
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::set<std::string> names(const fs::path& dir) const {
    std::set<std::string> out;
    std::error_code ec;
    // With the error code a missing folder gives an empty set instead of an exception. Links are
    // listed by their own name, dangling ones too.
    for (const auto& entry : fs::directory_iterator(dir, ec)) out.insert(entry.path().filename().string());
    return out;
  }
  shell::PartialDownload start(const std::string& name, const std::string& token = kToken) {
    auto started = shell::start_partial_download(folder(), name, records(), token);
    // An ASSERT cannot be used in a function that returns a value, so a failed start is reported
    // here and the caller carries on with an empty download.
    EXPECT_TRUE(started) << started.error().message;
    return started ? *started : shell::PartialDownload{};
  }

  fs::path m_dir;
};

TEST_F(PartialDownload, RunsUnderAMarkedNameWithARecordAndNothingUnderTheFinalName) {
  const auto download = start("rapport.pdf");
  EXPECT_EQ(download.held, "rapport.pdf");
  EXPECT_EQ(download.partial(), folder() / "rapport.pdf.deel-0123456789abcdef");
  EXPECT_EQ(names(folder()), std::set<std::string>{"rapport.pdf.deel-0123456789abcdef"});
  EXPECT_EQ(fs::file_size(download.partial()), 0u);
  EXPECT_EQ(download.record, records() / kToken);
  // The record is the bare path, without even a line feed after it.
  EXPECT_EQ(read(download.record), download.partial().string());
}

TEST_F(PartialDownload, HoldsTheFirstNameNoEntryAndNoOtherDownloadHolds) {
  write(folder() / "name.tar.gz", "oud");
  // Another download running holds "name (1).tar.gz".
  const auto other = start("name.tar.gz", kOtherToken);
  EXPECT_EQ(other.held, "name (1).tar.gz");
  // A dangling link counts: creating through it would make a file wherever it points.
  fs::create_symlink(m_dir / "elders.txt", folder() / "name (2).tar.gz");

  const auto download = start("name.tar.gz");
  // The file takes the plain name, the other download's partial file takes (1) although no entry
  // has exactly that name, and the link takes (2). The number goes before the whole `.tar.gz`, not
  // just before `.gz`.
  EXPECT_EQ(download.held, "name (3).tar.gz");
  EXPECT_EQ(read(folder() / "name.tar.gz"), "oud");
  EXPECT_TRUE(fs::is_symlink(folder() / "name (2).tar.gz"));
  EXPECT_FALSE(fs::exists(m_dir / "elders.txt"));
}

TEST_F(PartialDownload, MakesAMissingFolder) {
  // Two levels are missing here, `nieuw` and `map`, so creating only the last one would not be
  // enough.
  auto started = shell::start_partial_download(m_dir / "nieuw" / "map", "LEESMIJ", records(), kToken);
  ASSERT_TRUE(started) << started.error().message;
  EXPECT_TRUE(fs::is_regular_file(m_dir / "nieuw" / "map" / "LEESMIJ.deel-0123456789abcdef"));
}

TEST_F(PartialDownload, FailsWithoutLeavingARecordWhenTheFolderCannotExist) {
  // A regular file stands where the folder should be, so nothing can be created beneath it. The
  // system's own error text ends the message expected below.
  write(m_dir / "bestand", "geen map");
  auto started = shell::start_partial_download(m_dir / "bestand", "x.txt", records(), kToken);
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().message, "cannot create the file: Not a directory");
  EXPECT_TRUE(names(records()).empty());
  EXPECT_EQ(read(m_dir / "bestand"), "geen map");
}

TEST_F(PartialDownload, FinishingGivesTheHeldNameAndForgetsTheRecord) {
  const auto download = start("rapport.pdf");
  write(download.partial(), "alle bytes");
  auto finished = shell::finish_partial_download(download);
  ASSERT_TRUE(finished) << finished.error().message;
  EXPECT_EQ(*finished, folder() / "rapport.pdf");
  EXPECT_EQ(names(folder()), std::set<std::string>{"rapport.pdf"});
  EXPECT_EQ(read(folder() / "rapport.pdf"), "alle bytes");
  EXPECT_TRUE(names(records()).empty());
}

TEST_F(PartialDownload, FinishingNeverReplacesWhatTookTheNameMeanwhile) {
  const auto download = start("rapport.pdf");
  write(download.partial(), "nieuw");
  // Meanwhile a file of the user's takes the held name, a link the next, and
  // another download holds the one after.
  write(folder() / "rapport.pdf", "van de gebruiker");
  fs::create_symlink(m_dir / "elders.pdf", folder() / "rapport (1).pdf");
  // The partial file alone reserves `rapport (2).pdf`; there is no record for this token.
  write(folder() / "rapport (2).pdf.deel-fedcba9876543210", "");

  auto finished = shell::finish_partial_download(download);
  ASSERT_TRUE(finished) << finished.error().message;
  // The name held at the start is only a first choice: finishing looks again and passes over the
  // file, the link and the other download's name before it settles on (3).
  EXPECT_EQ(*finished, folder() / "rapport (3).pdf");
  EXPECT_EQ(read(folder() / "rapport (3).pdf"), "nieuw");
  EXPECT_EQ(read(folder() / "rapport.pdf"), "van de gebruiker");
  EXPECT_TRUE(fs::is_symlink(folder() / "rapport (1).pdf"));
  EXPECT_FALSE(fs::exists(m_dir / "elders.pdf"));
  EXPECT_FALSE(fs::exists(download.partial()));
}

TEST_F(PartialDownload, DiscardingRemovesItsOwnFilesOnly) {
  const auto download = start("rapport.pdf");
  write(fs::path(download.partial().string() + std::string(kCompanion)), "half");
  write(folder() / "rapport.pdf.deel-fedcba9876543210", "van een ander");
  write(folder() / "rapport.pdf", "van de gebruiker");
  shell::discard_partial_download(download, kCompanion);
  EXPECT_EQ(names(folder()), (std::set<std::string>{"rapport.pdf", "rapport.pdf.deel-fedcba9876543210"}));
  EXPECT_TRUE(names(records()).empty());
}

TEST_F(PartialDownload, AtStartOnlyWhatTheRecordsNameIsRemoved) {
  // Two downloads the app did not see end, one with the web view's own file.
  const auto first = start("rapport.pdf");
  // The first download already holds `rapport.pdf`, so this one runs under `rapport (1).pdf` with
  // its own token.
  const auto second = start("rapport.pdf", kOtherToken);
  write(fs::path(second.partial().string() + std::string(kCompanion)), "half");
  // Files of the user's: a name of the same shape with a token the app never
  // recorded, and a file under a recorded name's final name.
  write(folder() / "rapport.pdf.deel-00000000000000ff", "van de gebruiker");
  // This token is recorded, but its record names the partial file of `rapport.pdf`. The sweep must
  // go by the recorded path and not search the folder for tokens.
  write(folder() / "notities.txt.deel-0123456789abcdef", "ook van de gebruiker");
  // A record that names a file whose token is not the record's own, and one
  // cut short: neither names anything the app may remove.
  write(folder() / "ander.txt.deel-1111111111111111", "niet van de app");
  write(records() / "2222222222222222", (folder() / "ander.txt.deel-1111111111111111").string());
  write(records() / "3333333333333333", "");
  // A record whose file is a link now: neither the link nor its target goes.
  write(m_dir / "doel.txt", "doel");
  write(records() / "4444444444444444", (folder() / "link.deel-4444444444444444").string());
  fs::create_symlink(m_dir / "doel.txt", folder() / "link.deel-4444444444444444");
  // Not a record of the app's: left alone.
  write(records() / "LEESMIJ", "");

  // The count is of records, not of files: the two real downloads, the mismatched one, the empty
  // one and the link make five, while only three files leave the download folder.
  EXPECT_EQ(shell::remove_abandoned_downloads(records(), kCompanion), 5u);
  EXPECT_EQ(names(folder()),
            (std::set<std::string>{"rapport.pdf.deel-00000000000000ff", "notities.txt.deel-0123456789abcdef",
                                   "ander.txt.deel-1111111111111111", "link.deel-4444444444444444"}));
  EXPECT_FALSE(fs::exists(first.partial()));
  EXPECT_EQ(read(m_dir / "doel.txt"), "doel");
  EXPECT_EQ(names(records()), std::set<std::string>{"LEESMIJ"});
  // A records folder that does not exist is no error and counts as nothing to remove.
  EXPECT_EQ(shell::remove_abandoned_downloads(m_dir / "geen-map", kCompanion), 0u);
}

}  // namespace
