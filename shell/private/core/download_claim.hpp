// Taking a download's file name on disk, so that the web view writes only
// into a file the shell created for it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "shell/error.hpp"

namespace shell {

struct ClaimedFile {
  std::filesystem::path path;  // absolute
  dev_t device = 0;
  ino_t inode = 0;
};

// Creates `destination` exclusively (an existing entry, a dangling symbolic
// link included, is never opened, followed or replaced). When that name is
// taken, tries the numbered variants of `base_name` in the same folder, one
// after another. A missing folder is created first. The error names the
// reason, never the path.
[[nodiscard]] Result<ClaimedFile> claim_download_file(const std::filesystem::path& destination,
                                                      std::string_view base_name);

// Removes a claimed file that nothing was written to in the end, but only
// while the entry is still the file that was claimed.
void release_download_file(const ClaimedFile& file) noexcept;

}  // namespace shell
