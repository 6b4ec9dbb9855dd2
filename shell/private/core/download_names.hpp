// File names for downloads, decided without touching the disk.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Whatever a server suggests becomes one normal file name: no path
// separators, NUL or control characters, no leading dots (no hidden files,
// never "." or ".."), no leading or trailing blanks, at most
// `kMaxDownloadNameBytes` bytes. Nothing usable left gives "download".
inline constexpr std::size_t kMaxDownloadNameBytes = 200;
[[nodiscard]] std::string sanitize_download_name(std::string_view suggested);

// "stem (n).ext", where the name is split at its first "."; a name without
// a "." gets the number at its end.
[[nodiscard]] std::string numbered_download_name(std::string_view name, unsigned number);

// The one numbering of download names: `name`, or the first of "name (1)",
// "name (2)", ... that `taken` does not report. Nothing when even
// "name (kMostNumberedNames)" is taken: only a folder that refuses every
// name gets that far.
inline constexpr unsigned kMostNumberedNames = 10000;
[[nodiscard]] std::optional<std::string> first_free_download_name(std::string_view name,
                                                                  const std::function<bool(const std::string&)>& taken);

// A Content-Disposition value asks for a download when its part before the
// first ";", trimmed of white space, is "attachment" in any letter case.
[[nodiscard]] bool is_attachment(std::string_view content_disposition) noexcept;

}  // namespace shell
