#include "download_placement.hpp"

#include "shell/paths.hpp"

namespace brisvelde {
namespace {

// The last component of the proposal, when it names a file: not empty, not
// "." or "..", not the root.
std::optional<std::filesystem::path> file_name_of(const std::filesystem::path& proposal) {
  std::filesystem::path name = proposal.filename();
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

}  // namespace

bool on_download_request(const shell::WebViewRef&, shell::DownloadEvent& event) {
  auto* requested = std::get_if<shell::DownloadRequested>(&event);
  if (!requested) return true;
  const auto folder = shell::download_dir();
  const auto name = file_name_of(requested->destination);
  // Without either, the shell's proposal stands and the download goes ahead.
  if (folder && name) requested->destination = *folder / *name;
  return true;
}

}  // namespace brisvelde
