/*
 * Runs the portal fixture as a child process and follows it through its log: readiness and the
 * sent change are both recognised by lines it prints there.
 */
#include "settings_portal.hpp"

#include <csignal>
#include <vector>

namespace e2e {

SettingsPortal::SettingsPortal(const std::string& bus_address, const std::filesystem::path& dir,
                               const std::string& scheme, const std::string& changed)
    : m_log(dir / "settings-portal.log") {
  std::filesystem::create_directories(dir);
  std::vector<std::string> argv = {BRISVELDE_SOURCE_DIR "/tests/fixtures/settings-portal", scheme};
  if (!changed.empty()) argv.push_back(changed);
  m_process = Process::spawn(argv, {{"DBUS_SESSION_BUS_ADDRESS", bus_address}}, m_log);
  // Also stops waiting when the fixture exits early, so a constructed object may still be not
  // `ready()`.
  eventually([&] { return ready() || !m_process.running(); });
}

bool SettingsPortal::ready() const { return log().find("ready\n") != std::string::npos; }

bool SettingsPortal::change() {
  m_process.kill(SIGUSR1);
  return eventually([&] { return log().find("changed\n") != std::string::npos; });
}

}  // namespace e2e
