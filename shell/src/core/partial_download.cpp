#include "core/partial_download.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <system_error>

#include "core/download_names.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

bool is_lower_hex(char c) noexcept { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The reason only: reports and logs must not carry the user's paths.
Error describe(std::string_view what, int error) { return Error(std::string(what) + ": " + std::strerror(error)); }

// Any entry, a dangling symbolic link included, or one that cannot be
// looked at, takes its name. In a folder that is none or not there yet,
// nothing does: making the file says why it cannot be.
bool entry_exists(const fs::path& path) noexcept {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

void remove_regular_file(const fs::path& path) noexcept {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
}

// The final names the partial files in `folder` hold, but for `own_token`'s.
std::set<std::string, std::less<>> held_names(const fs::path& folder, std::string_view own_token = {}) {
  std::set<std::string, std::less<>> held;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (auto name = held_download_name(entry); name && name->token != own_token) held.emplace(name->final_name);
  }
  return held;
}

// 0, or the errno of the failure; EEXIST when `to` is taken.
int create_exclusively(const fs::path& path, std::string_view content) noexcept {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  for (std::string_view rest = content; !rest.empty() && error == 0;) {
    const ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written < 0 && errno != EINTR) error = errno;
    if (written > 0) rest.remove_prefix(static_cast<std::size_t>(written));
  }
  // A record must survive what it is there for: a sudden end of the system.
  if (error == 0 && !content.empty() && ::fsync(fd) != 0) error = errno;
  ::close(fd);
  if (error != 0) ::unlink(path.c_str());
  return error;
}

// Renames `from` to `to` unless `to` exists: 0, or the errno (EEXIST when
// `to` is taken).
int move_without_replacing(const fs::path& from, const fs::path& to) noexcept {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  // A file system without that rename: a hard link is made only where there
  // is no entry, just as atomically.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  // Nor hard links (FAT): look, then rename. Only an entry made in between
  // the two could be replaced, and only on such a file system.
  if (entry_exists(to)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::optional<fs::path> recorded_path(const fs::path& record) {
  constexpr std::size_t kLongestRecord = 8192;
  const int fd = ::open(record.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text(kLongestRecord, '\0');
  std::size_t size = 0;
  for (ssize_t n = 0; size < text.size(); size += static_cast<std::size_t>(n)) {
    n = ::read(fd, text.data() + size, text.size() - size);
    if (n < 0 && errno == EINTR) n = 0;
    else if (n <= 0) break;
  }
  ::close(fd);
  text.resize(size);
  if (text.empty() || text.size() == kLongestRecord || text.find('\0') != std::string::npos) return std::nullopt;
  fs::path path(text);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::string new_download_token() {
  std::array<unsigned char, kDownloadTokenLength / 2> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::random_device source;
    for (auto& byte : bytes) byte = static_cast<unsigned char>(source());
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char byte : bytes) {
    token += kDigits[byte >> 4];
    token += kDigits[byte & 0xf];
  }
  return token;
}

bool is_download_token(std::string_view text) noexcept {
  return text.size() == kDownloadTokenLength && std::ranges::all_of(text, is_lower_hex);
}

std::string partial_download_name(std::string_view final_name, std::string_view token) {
  return std::string(final_name) + std::string(kPartialMark) + std::string(token);
}

std::optional<HeldName> held_download_name(std::string_view entry_name) noexcept {
  const std::size_t marked = kPartialMark.size() + kDownloadTokenLength;
  if (entry_name.size() <= marked) return std::nullopt;
  const std::string_view final_name = entry_name.substr(0, entry_name.size() - marked);
  const std::string_view mark = entry_name.substr(final_name.size(), kPartialMark.size());
  const std::string_view token = entry_name.substr(entry_name.size() - kDownloadTokenLength);
  if (mark != kPartialMark || !is_download_token(token)) return std::nullopt;
  return HeldName{final_name, token};
}

Result<PartialDownload> start_partial_download(const fs::path& folder, std::string_view name, const fs::path& records,
                                               std::string_view token) {
  if (!is_download_token(token)) return std::unexpected(Error("not a download token"));
  std::error_code ec;
  PartialDownload download;
  download.folder = fs::absolute(folder, ec);
  if (ec) return std::unexpected(Error("no absolute path for the folder: " + ec.message()));
  download.name = std::string(name);
  download.token = std::string(token);

  const auto held = held_names(download.folder);
  const auto chosen = first_free_download_name(name, [&](const std::string& candidate) {
    return held.contains(candidate) || entry_exists(download.folder / candidate);
  });
  if (!chosen) return std::unexpected(Error("every numbered name is taken"));
  download.held = *chosen;

  fs::create_directories(records, ec);
  if (ec) return std::unexpected(Error("cannot make the record folder: " + ec.message()));
  download.record = fs::absolute(records, ec) / download.token;
  if (ec) return std::unexpected(Error("no absolute path for the record folder: " + ec.message()));
  if (const int error = create_exclusively(download.record, download.partial().string()); error != 0) {
    return std::unexpected(describe("cannot record the download", error));
  }

  int error = create_exclusively(download.partial(), {});
  if (error == ENOENT) {
    // The download folder is made when the first download needs it, as a
    // browser does, rather than losing the file.
    fs::create_directories(download.folder, ec);
    error = create_exclusively(download.partial(), {});
  }
  if (error != 0) {
    ::unlink(download.record.c_str());
    return std::unexpected(describe("cannot create the file", error));
  }
  return download;
}

Result<fs::path> finish_partial_download(const PartialDownload& download) {
  const fs::path partial = download.partial();
  const auto held = held_names(download.folder, download.token);
  int failure = 0;
  const auto final_name = first_free_download_name(download.name, [&](const std::string& candidate) {
    if (held.contains(candidate)) return true;
    const int error = move_without_replacing(partial, download.folder / candidate);
    if (error == EEXIST) return true;
    failure = error;
    return false;
  });
  if (failure != 0) return std::unexpected(describe("cannot give the file its name", failure));
  if (!final_name) return std::unexpected(Error("every numbered name is taken"));
  ::unlink(download.record.c_str());
  return download.folder / *final_name;
}

void discard_partial_download(const PartialDownload& download, std::string_view companion) noexcept {
  const fs::path partial = download.partial();
  // The companion first: the web view renames it into the partial file when
  // it is done, which cannot happen once it is gone.
  fs::path with_companion = partial;
  with_companion += companion;
  remove_regular_file(with_companion);
  remove_regular_file(partial);
  ::unlink(download.record.c_str());
}

std::size_t remove_abandoned_downloads(const fs::path& records, std::string_view companion) noexcept {
  std::size_t count = 0;
  try {
    std::error_code ec;
    for (fs::directory_iterator it(records, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path record = it->path();
      const std::string token = record.filename().string();
      if (!is_download_token(token)) continue;
      ++count;
      // A record cut short (the end came while it was written) names no file:
      // the partial file is made only after its record is whole.
      if (const auto path = recorded_path(record)) {
        const std::string entry = path->filename().string();
        const auto held = held_download_name(entry);
        if (held && held->token == token) {
          PartialDownload download;
          download.folder = path->parent_path();
          download.held = std::string(held->final_name);
          download.token = token;
          download.record = record;
          discard_partial_download(download, companion);
        }
      }
      ::unlink(record.c_str());
    }
  } catch (...) {
    // Out of memory: what is left is removed at the next start.
  }
  return count;
}

}  // namespace shell
