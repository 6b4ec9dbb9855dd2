#include "core/download_claim.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/download_names.hpp"

namespace shell {
namespace {

// Far more than any folder holds of one name; only a folder that refuses
// every name ends the search.
constexpr unsigned kMostNumberedNames = 10000;

// The file, or the errno of the failed attempt.
std::expected<ClaimedFile, int> create_exclusively(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return std::unexpected(errno);
  struct stat st {};
  const int stat_result = ::fstat(fd, &st);
  ::close(fd);
  if (stat_result != 0) return std::unexpected(errno);
  return ClaimedFile{path, st.st_dev, st.st_ino};
}

// The reason only: reports and logs must not carry the user's paths.
Error describe(int error) { return Error(std::string("cannot create the file: ") + std::strerror(error)); }

}  // namespace

Result<ClaimedFile> claim_download_file(const std::filesystem::path& destination,
                                        std::string_view base_name) {
  std::error_code ec;
  const std::filesystem::path first = std::filesystem::absolute(destination, ec);
  if (ec) return std::unexpected(Error("no absolute path for the file: " + ec.message()));
  const std::filesystem::path folder = first.parent_path();

  auto claimed = create_exclusively(first);
  if (!claimed && claimed.error() == ENOENT) {
    // The download folder is made when the first download needs it, as a
    // browser does, rather than losing the file.
    std::filesystem::create_directories(folder, ec);
    claimed = create_exclusively(first);
  }
  for (unsigned n = 1; !claimed && claimed.error() == EEXIST && n <= kMostNumberedNames; ++n) {
    const std::filesystem::path next = folder / numbered_download_name(base_name, n);
    if (next != first) claimed = create_exclusively(next);
  }
  if (!claimed) return std::unexpected(describe(claimed.error()));
  return *claimed;
}

void release_download_file(const ClaimedFile& file) noexcept {
  struct stat st {};
  if (::lstat(file.path.c_str(), &st) != 0) return;
  if (S_ISREG(st.st_mode) && st.st_dev == file.device && st.st_ino == file.inode) ::unlink(file.path.c_str());
}

}  // namespace shell
