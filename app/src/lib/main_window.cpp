#include "main_window.hpp"

#include "brisvelde/build_config.hpp"
#include "download_placement.hpp"
#include "navigation_request.hpp"
#include "new_window.hpp"
#include "page_scripts.hpp"
#include "shell/window.hpp"

namespace brisvelde {

shell::Result<url::Url> home_address() {
  auto home = url::parse(HOME_URL);
  if (!home) return std::unexpected(shell::Error("'" + std::string(HOME_URL) + "' is not an absolute URL"));
  return std::move(*home);
}

shell::Result<void> open_main_window(const shell::AppHandle& app, url::Url start,
                                     std::chrono::seconds release_caches_when_quiet) {
  auto window = shell::build_window(app, shell::WindowSpec{
                                             .label = MAIN_WINDOW_LABEL,
                                             .start_url = std::move(start),
                                             .title = "Brisvelde",
                                             .inner_size = {1200, 860},
                                             .min_inner_size = shell::LogicalSize{380, 500},
                                             .content_protected = true,
                                             .main_frame_scripts = {HARDENING_SCRIPT},
                                             .on_navigation = on_navigation_request,
                                             .on_new_window = on_new_window_request,
                                             .on_download = on_download_request,
                                             .offline_asset = "/index.html",  // the Dutch offline page
                                             .error_asset = "/error.html",
                                             .elsewhere_asset = "/elsewhere.html",
                                             .memory_asset = "/memory.html",
                                             .release_caches_when_quiet = release_caches_when_quiet,
                                         });
  if (!window) return std::unexpected(window.error());
  return {};
}

shell::Result<void> open_main_window_at_home(const shell::AppHandle& app) {
  auto home = home_address();
  if (!home) return std::unexpected(home.error());
  return open_main_window(app, std::move(*home));
}

}  // namespace brisvelde
