/*
 * Finds the user's home and download folders from the environment, the user database and the XDG
 * user-dirs.dirs file. download_dir resolves the home folder first, because both the place of that
 * file and the "$HOME" in its lines may depend on it. Each step answers nothing when it has no
 * usable value, and the caller then tries the next source.
 */
#include "shell/paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
namespace {

namespace fs = std::filesystem;

// A variable set to the empty string counts as unset.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::optional<fs::path> user_database_home() {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when it has no limit to suggest; 4096 is then only a first guess.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
  passwd entry{};
  passwd* found = nullptr;
  int error = 0;
  // ERANGE means the entry did not fit. The buffer doubles until it has reached 1 MiB, from 4096
  // bytes after eight doublings, and that size is still tried once.
  while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (std::size_t{1} << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (error != 0 || !found || !found->pw_dir || !*found->pw_dir) return std::nullopt;
  // The entry's strings lie in the local buffer, so the path must be copied out before returning.
  return fs::path(found->pw_dir);
}

void skip_blanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

bool consume(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// One line of user-dirs.dirs, a file the shell may source: XDG_DOWNLOAD_DIR=
// followed by a double-quoted "$HOME/Path" (or "$HOME") or "/Path", in which a
// backslash escapes the next character.
std::optional<fs::path> download_dir_in_line(std::string_view line, const std::optional<fs::path>& home) {
  skip_blanks(line);
  if (!consume(line, "XDG_DOWNLOAD_DIR")) return std::nullopt;
  skip_blanks(line);
  if (!consume(line, "=")) return std::nullopt;
  skip_blanks(line);
  if (!consume(line, "\"")) return std::nullopt;
  const bool in_home = consume(line, "$HOME");
  // Without this check "$HOMEPAGE/x" would be taken for a path in the home folder.
  if (in_home && !line.starts_with('/') && !line.starts_with('"')) return std::nullopt;
  if (!in_home && !line.starts_with('/')) return std::nullopt;
  std::string value;
  bool closed = false;
  while (!line.empty()) {
    char c = line.front();
    line.remove_prefix(1);
    if (c == '"') {
      closed = true;
      break;
    }
    // An escaped quote is added to the value here and does not end it.
    if (c == '\\' && !line.empty()) {
      c = line.front();
      line.remove_prefix(1);
    }
    value.push_back(c);
  }
  if (!closed) return std::nullopt;
  if (!in_home) return fs::path(value);
  if (!home) return std::nullopt;
  // "$HOME//x" is still inside the home folder; a leading "/" must not make
  // the rest absolute.
  std::string_view relative = value;
  while (relative.starts_with('/')) relative.remove_prefix(1);
  return relative.empty() ? *home : *home / relative;
}

std::optional<fs::path> user_dirs_file(const std::optional<fs::path>& home) {
  // A relative XDG_CONFIG_HOME is ignored, as its meaning would change with the working directory.
  if (auto config = environment("XDG_CONFIG_HOME"); config && fs::path(*config).is_absolute()) {
    return fs::path(*config) / "user-dirs.dirs";
  }
  if (home) return *home / ".config" / "user-dirs.dirs";
  return std::nullopt;
}

// The last valid setting wins, as when the file is sourced.
std::optional<fs::path> download_dir_from_user_dirs(const std::optional<fs::path>& home) {
  const auto file = user_dirs_file(home);
  if (!file) return std::nullopt;
  std::ifstream in(*file);
  std::optional<fs::path> found;
  for (std::string line; std::getline(in, line);) {
    // A line that does not parse leaves an earlier valid setting in place. A file that cannot be
    // opened yields no lines, and so no setting.
    if (auto dir = download_dir_in_line(line, home)) found = std::move(dir);
  }
  return found;
}

}  // namespace

std::optional<fs::path> home_dir() {
  if (auto home = environment("HOME")) return fs::path(*home);
  return user_database_home();
}

// Neither creates the folder nor checks that it exists. Even with no home folder, an absolute path
// in the file under XDG_CONFIG_HOME can still answer.
std::optional<fs::path> download_dir() {
  const auto home = home_dir();
  if (auto configured = download_dir_from_user_dirs(home)) return configured;
  if (home) return *home / "Downloads";
  return std::nullopt;
}

}  // namespace shell
