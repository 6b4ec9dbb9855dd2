// A download on disk is whole or absent. While it runs its bytes are kept
// under a marked partial name, "<name>.deel-<token>", which also holds the
// final name for the numbering of downloads that run side by side; only when
// all its bytes are there is it renamed to its final name, never over an
// existing entry.
//
// The mark. A partial file is removed only when the app's own record names
// it: one file per running download in a private folder of the app's, named
// after the download's token (16 random hexadecimal digits) and holding the
// partial file's path. A user's file can never be taken for a partial one:
// it would have to sit at the recorded path and carry, in its name, a token
// drawn at random for one download and recorded nowhere else than in that
// private folder. The name's shape alone is never enough.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/error.hpp"

namespace shell {

inline constexpr std::string_view kPartialMark = ".deel-";
inline constexpr std::size_t kDownloadTokenLength = 16;

// 16 lowercase hexadecimal digits from the system's random source.
[[nodiscard]] std::string new_download_token();
[[nodiscard]] bool is_download_token(std::string_view text) noexcept;

// "<final_name>.deel-<token>".
[[nodiscard]] std::string partial_download_name(std::string_view final_name, std::string_view token);
// The final name an entry of that shape holds, and the token in it.
struct HeldName {
  std::string_view final_name;
  std::string_view token;
};
[[nodiscard]] std::optional<HeldName> held_download_name(std::string_view entry_name) noexcept;

struct PartialDownload {
  std::filesystem::path folder;  // absolute
  std::string name;              // the name numbering starts from
  std::string held;              // the final name it holds: `name` or a numbered variant of it
  std::string token;
  std::filesystem::path record;  // the app's record of it

  [[nodiscard]] std::filesystem::path partial() const { return folder / partial_download_name(held, token); }
};

// Records the download in `records` (a folder of the app's own, made when
// missing), then creates its empty partial file exclusively in `folder`
// (made when missing), under the first name that neither an entry of the
// folder (a dangling symbolic link included) nor another partial file
// holds. Errors name the reason, never a path.
[[nodiscard]] Result<PartialDownload> start_partial_download(const std::filesystem::path& folder,
                                                             std::string_view name,
                                                             const std::filesystem::path& records,
                                                             std::string_view token);

// Gives the partial file its final name: the one it holds, or, when an entry
// took that name meanwhile, the next free numbered one. Never replaces an
// entry. Then forgets the record. The final path, or why it failed (the
// partial file and its record stay; discard them).
[[nodiscard]] Result<std::filesystem::path> finish_partial_download(const PartialDownload& download);

// Removes the partial file and `companion` (the same path with that suffix,
// where the web view writes before it renames into the partial file) while
// they are regular files, then the record.
void discard_partial_download(const PartialDownload& download, std::string_view companion) noexcept;

// At start: discards what every record in `records` names (a download the
// app did not see end: a crash, a kill, power loss), and the records.
// Returns how many records there were.
std::size_t remove_abandoned_downloads(const std::filesystem::path& records, std::string_view companion) noexcept;

}  // namespace shell
