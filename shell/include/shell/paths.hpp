// The path service: the user's folders, as the desktop defines them.
#pragma once

#include <filesystem>
#include <optional>

namespace shell {

// "HOME" when it is set and not empty; otherwise the home folder that the
// user database records for the current user, when that is not empty.
[[nodiscard]] std::optional<std::filesystem::path> home_dir();

// The user's download folder: XDG_DOWNLOAD_DIR from the user's
// "user-dirs.dirs" when it is set there, otherwise "Downloads" in the home
// folder. Nothing when neither can be determined. The folder may not exist
// yet.
[[nodiscard]] std::optional<std::filesystem::path> download_dir();

}  // namespace shell
