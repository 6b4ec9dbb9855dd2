// The desktop around the app in a test, built in folders of the test's own,
// so that nothing installed on the machine changes what the app finds: no
// program the machine registered (a browser claiming https), no system-wide
// defaults list, no service that a session bus would start for it.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "process.hpp"

namespace e2e {

// The environment for a program that should see the machine's shared data
// (icons, MIME types, settings schemas) but none of its registries: each of
// the data folders is mirrored under `dir` without `applications` (desktop
// entries, mimeapps.list, defaults.list, the mimeinfo.cache) and without
// `dbus-1` (services to start); the configuration folders are one empty
// folder (no system-wide mimeapps.list); no desktop name selects a
// desktop's own defaults list.
std::map<std::string, std::string> desktop_without_installed_programs(const std::filesystem::path& dir);

// A session bus of the test's own, made in `dir`, that starts no service
// the machine has installed (a portal, a keyring): it only carries what the
// test's programs say on it.
class SessionBus {
 public:
  explicit SessionBus(const std::filesystem::path& dir);
  SessionBus(SessionBus&&) noexcept = default;
  SessionBus& operator=(SessionBus&&) noexcept = default;

  // Its address for DBUS_SESSION_BUS_ADDRESS; empty when it did not start.
  [[nodiscard]] const std::string& address() const { return m_address; }
  // What the daemon wrote, for a failure's message.
  [[nodiscard]] std::string log() const { return read_file(m_log); }

 private:
  std::filesystem::path m_log;
  Process m_daemon;
  std::string m_address;
};

}  // namespace e2e
