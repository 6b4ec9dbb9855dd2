/*
 * Prepares the per-user data folder, then opens a WebKit session on it and on a cache folder of
 * the same name. The folder comes first because the cookie database is placed directly inside it.
 */
#include "network_session.hpp"

#include <filesystem>
#include <system_error>

namespace shell {

std::filesystem::path application_data_dir(std::string_view application_id) {
  // The id must be a relative path: joining an absolute one would drop the base folder.
  return std::filesystem::path(g_get_user_data_dir()) / application_id;
}

Result<GRef<WebKitNetworkSession>> create_network_session(std::string_view application_id) {
  namespace fs = std::filesystem;
  const fs::path data_dir = application_data_dir(application_id);
  const fs::path cache_dir = fs::path(g_get_user_cache_dir()) / application_id;
  std::error_code ec;
  fs::create_directories(data_dir, ec);
  // A folder that already exists sets no error, so later starts pass here too.
  if (ec) return std::unexpected(Error("cannot create " + data_dir.string() + ": " + ec.message()));

  auto session = GRef<WebKitNetworkSession>::adopt(
      webkit_network_session_new(data_dir.c_str(), cache_dir.c_str()));
  // Without persistent storage the cookie manager keeps cookies in memory
  // only, and a login would not survive a restart.
  const fs::path cookies = data_dir / "cookies.sqlite";
  webkit_cookie_manager_set_persistent_storage(webkit_network_session_get_cookie_manager(session.get()),
                                               cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  return session;
}

}  // namespace shell
