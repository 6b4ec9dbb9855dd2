#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/download_claim.hpp"

namespace {

namespace fs = std::filesystem;

class DownloadClaim : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("brisvelde-claim-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "folder");
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path folder() const { return m_dir / "folder"; }
  void write(const fs::path& path, const std::string& text) const { std::ofstream(path) << text; }
  static std::string read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path m_dir;
};

TEST_F(DownloadClaim, CreatesAnEmptyFileOfThatName) {
  auto claimed = shell::claim_download_file(folder() / "name.tar.gz", "name.tar.gz");
  ASSERT_TRUE(claimed) << claimed.error().message;
  EXPECT_EQ(claimed->path, folder() / "name.tar.gz");
  EXPECT_TRUE(fs::is_regular_file(claimed->path));
  EXPECT_EQ(fs::file_size(claimed->path), 0u);
}

TEST_F(DownloadClaim, NeverOpensAnExistingEntryAndNumbersTheNameInstead) {
  write(folder() / "name.tar.gz", "oud");
  write(folder() / "name (1).tar.gz", "ook oud");
  // A dangling link counts here: creating through it would make a file
  // wherever it points.
  fs::create_symlink(m_dir / "elders.txt", folder() / "name (2).tar.gz");

  auto claimed = shell::claim_download_file(folder() / "name.tar.gz", "name.tar.gz");
  ASSERT_TRUE(claimed) << claimed.error().message;
  EXPECT_EQ(claimed->path, folder() / "name (3).tar.gz");
  EXPECT_EQ(read(folder() / "name.tar.gz"), "oud");
  EXPECT_EQ(read(folder() / "name (1).tar.gz"), "ook oud");
  EXPECT_TRUE(fs::is_symlink(folder() / "name (2).tar.gz"));
  EXPECT_FALSE(fs::exists(m_dir / "elders.txt"));
}

TEST_F(DownloadClaim, NumbersTheBaseNameWhenTheDestinationIsAlreadyNumbered) {
  write(folder() / "name (1).tar.gz", "oud");
  auto claimed = shell::claim_download_file(folder() / "name (1).tar.gz", "name.tar.gz");
  ASSERT_TRUE(claimed) << claimed.error().message;
  EXPECT_EQ(claimed->path, folder() / "name (2).tar.gz");
}

TEST_F(DownloadClaim, CreatesAMissingFolder) {
  auto claimed = shell::claim_download_file(m_dir / "nieuw" / "map" / "LEESMIJ", "LEESMIJ");
  ASSERT_TRUE(claimed) << claimed.error().message;
  EXPECT_TRUE(fs::is_regular_file(m_dir / "nieuw" / "map" / "LEESMIJ"));
}

TEST_F(DownloadClaim, GivesAnAbsolutePathForARelativeDestination) {
  const fs::path before = fs::current_path();
  fs::current_path(folder());
  auto claimed = shell::claim_download_file("relatief.txt", "relatief.txt");
  fs::current_path(before);
  ASSERT_TRUE(claimed) << claimed.error().message;
  EXPECT_EQ(claimed->path, folder() / "relatief.txt");
}

TEST_F(DownloadClaim, FailsWhenTheFolderCannotExist) {
  write(m_dir / "bestand", "geen map");
  EXPECT_FALSE(shell::claim_download_file(m_dir / "bestand" / "x.txt", "x.txt"));
}

TEST_F(DownloadClaim, ReleaseRemovesOnlyTheFileThatWasClaimed) {
  auto claimed = shell::claim_download_file(folder() / "a.txt", "a.txt");
  ASSERT_TRUE(claimed);
  shell::release_download_file(*claimed);
  EXPECT_FALSE(fs::exists(folder() / "a.txt"));

  auto again = shell::claim_download_file(folder() / "b.txt", "b.txt");
  ASSERT_TRUE(again);
  // Someone replaced the claimed file: it is theirs now. (Written before the
  // claim goes, so it cannot reuse the claimed file's inode.)
  write(folder() / "c.txt", "van iemand anders");
  fs::rename(folder() / "c.txt", folder() / "b.txt");
  shell::release_download_file(*again);
  EXPECT_EQ(read(folder() / "b.txt"), "van iemand anders");
}

}  // namespace
