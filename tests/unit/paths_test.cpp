#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "scoped_env.hpp"
#include "shell/paths.hpp"

namespace {

namespace fs = std::filesystem;

// Looks the expected home up independently of the code under test. An entry with an empty folder
// counts as none, and the path is copied out because getpwuid may reuse its storage on the next
// call.
std::optional<fs::path> user_database_home() {
  const passwd* entry = getpwuid(getuid());
  if (!entry || !entry->pw_dir || !*entry->pw_dir) return std::nullopt;
  return fs::path(entry->pw_dir);
}

class PathService : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parameterised names hold a "/", which must not make a nested folder.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    m_dir = fs::temp_directory_path() / ("brisvelde-paths-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(m_dir);
    // Both possible places for `user-dirs.dirs` must exist beforehand, since write() creates no
    // folders.
    fs::create_directories(home() / ".config");
    fs::create_directories(config());
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path home() const { return m_dir / "home"; }
  fs::path config() const { return m_dir / "config"; }
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

  // The variables are put back when the fixture object is destroyed, which is after TearDown.
  unit::ScopedEnv m_env;
  fs::path m_dir;
};

TEST_F(PathService, HomeIsHomeWhenSetAndNotEmptyElseTheUserDatabase) {
  m_env.set("HOME", "/ergens/thuis");
  EXPECT_EQ(shell::home_dir(), fs::path("/ergens/thuis"));
  m_env.set("HOME", "");
  // An empty HOME must give the same answer as an unset one, not an empty path.
  EXPECT_EQ(shell::home_dir(), user_database_home());
  m_env.set("HOME", std::nullopt);
  EXPECT_EQ(shell::home_dir(), user_database_home());
}

struct UserDirsCase {
  const char* label;
  std::optional<std::string> user_dirs;  // the file's text; none: no file
  const char* expected;                  // "~" stands for the home folder
  bool in_config_home = true;            // the file under XDG_CONFIG_HOME, else under ~/.config
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the struct's
// raw bytes.
void PrintTo(const UserDirsCase& c, std::ostream* os) { *os << c.label; }

class DownloadFolder : public PathService, public ::testing::WithParamInterface<UserDirsCase> {};

TEST_P(DownloadFolder, ComesFromUserDirsElseDownloadsInTheHomeFolder) {
  const auto& c = GetParam();
  m_env.set("HOME", home().string());
  // Unsetting the variable, rather than leaving the developer's own value, is what makes the
  // lookup fall back to `~/.config`.
  m_env.set("XDG_CONFIG_HOME", c.in_config_home ? std::optional(config().string()) : std::nullopt);
  if (c.user_dirs) write((c.in_config_home ? config() : home() / ".config") / "user-dirs.dirs", *c.user_dirs);

  std::string expected = c.expected;
  // `~/Ophalen` becomes the home folder plus `/Ophalen`, and a lone `~` the home folder itself.
  // Paths compare by element, so a trailing slash in the result would count as a difference.
  if (expected.starts_with('~')) expected = home().string() + expected.substr(1);
  EXPECT_EQ(shell::download_dir(), fs::path(expected)) << c.label;
}

// A value counts only if it is quoted and is absolute or begins with `$HOME` as a whole word; the
// last line that counts wins. So `/later` replaces an earlier value, but the relative `later`
// leaves `~/Eerst` standing. The double slash case matters because joining the home folder with
// `/dubbel` as a path would drop the home folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadFolder,
    ::testing::Values(
        UserDirsCase{"no file", std::nullopt, "~/Downloads"},
        UserDirsCase{"relative to home", "XDG_DOWNLOAD_DIR=\"$HOME/Ophalen\"\n", "~/Ophalen"},
        UserDirsCase{"in ~/.config", "XDG_DOWNLOAD_DIR=\"$HOME/Ophalen\"\n", "~/Ophalen", false},
        UserDirsCase{"absolute", "XDG_DOWNLOAD_DIR=\"/srv/bestanden\"\n", "/srv/bestanden"},
        UserDirsCase{"the home folder", "XDG_DOWNLOAD_DIR=\"$HOME\"\n", "~"},
        UserDirsCase{"the home folder with slash", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", "~"},
        UserDirsCase{"double slash stays home", "XDG_DOWNLOAD_DIR=\"$HOME//dubbel\"\n", "~/dubbel"},
        UserDirsCase{"escapes", "XDG_DOWNLOAD_DIR=\"$HOME/Mijn \\\"spul\\\" \\\\ \\$x\"\n",
                     "~/Mijn \"spul\" \\ $x"},
        UserDirsCase{"blanks around", "  \tXDG_DOWNLOAD_DIR = \"$HOME/Ruimte\"  # note\n", "~/Ruimte"},
        UserDirsCase{"among others",
                     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Bureaublad\"\n"
                     "XDG_DOWNLOAD_DIR=\"$HOME/Binnen\"\nXDG_MUSIC_DIR=\"$HOME/Muziek\"\n",
                     "~/Binnen"},
        UserDirsCase{"last one wins", "XDG_DOWNLOAD_DIR=\"$HOME/Eerst\"\nXDG_DOWNLOAD_DIR=\"/later\"\n", "/later"},
        UserDirsCase{"invalid later line ignored", "XDG_DOWNLOAD_DIR=\"$HOME/Eerst\"\nXDG_DOWNLOAD_DIR=\"later\"\n",
                     "~/Eerst"},
        UserDirsCase{"no newline at end", "XDG_DOWNLOAD_DIR=\"$HOME/Einde\"", "~/Einde"},
        UserDirsCase{"commented out", "# XDG_DOWNLOAD_DIR=\"$HOME/Nee\"\n", "~/Downloads"},
        UserDirsCase{"relative value", "XDG_DOWNLOAD_DIR=\"Downloads2\"\n", "~/Downloads"},
        UserDirsCase{"unquoted", "XDG_DOWNLOAD_DIR=$HOME/Los\n", "~/Downloads"},
        UserDirsCase{"unterminated", "XDG_DOWNLOAD_DIR=\"$HOME/Open\n", "~/Downloads"},
        UserDirsCase{"longer name", "XDG_DOWNLOAD_DIRS=\"/x\"\n", "~/Downloads"},
        UserDirsCase{"$HOME glued to a name", "XDG_DOWNLOAD_DIR=\"$HOMEx/y\"\n", "~/Downloads"},
        UserDirsCase{"other variable", "XDG_DOCUMENTS_DIR=\"/docs\"\n", "~/Downloads"},
        UserDirsCase{"empty file", "", "~/Downloads"}));

TEST_F(PathService, IgnoresARelativeConfigHome) {
  m_env.set("HOME", home().string());
  m_env.set("XDG_CONFIG_HOME", "config");
  fs::create_directories(m_dir / "config");
  write(m_dir / "config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"/relatief\"\n");
  write(home() / ".config" / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Thuis\"\n");
  const fs::path before = fs::current_path();
  // From here the relative `config` would resolve to a folder that does hold a `user-dirs.dirs`,
  // so a wrong lookup shows up as `/relatief`.
  fs::current_path(m_dir);
  const auto folder = shell::download_dir();
  // The working folder belongs to the whole process, so it is restored before the check and before
  // TearDown removes the folder.
  fs::current_path(before);
  EXPECT_EQ(folder, home() / "Thuis");
}

TEST_F(PathService, WithoutHomeTheUserDatabaseGivesTheHomeFolder) {
  m_env.set("HOME", std::nullopt);
  m_env.set("XDG_CONFIG_HOME", config().string());
  const auto db_home = user_database_home();
  ASSERT_TRUE(db_home) << "this test needs a home folder in the user database";
  EXPECT_EQ(shell::download_dir(), *db_home / "Downloads");

  write(config() / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Binnen\"\n");
  // `$HOME` inside the file must expand to the same fallback home, even though the variable itself
  // is unset.
  EXPECT_EQ(shell::download_dir(), *db_home / "Binnen");
}

}  // namespace
