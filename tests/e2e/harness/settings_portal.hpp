// A desktop's settings portal of the test's own (tests/fixtures/settings-portal)
// on a session bus of the test's own: the colour scheme a dark or light
// desktop states, and a change of it while the app runs.
#pragma once

#include <filesystem>
#include <string>

#include "process.hpp"

namespace e2e {

class SettingsPortal {
 public:
  // `scheme` and `changed`: "0" no preference, "1" dark, "2" light,
  // "garbage" (a string where a number belongs) or "silent" (never answers).
  // Waits until the portal owns its name on the bus at `bus_address`.
  SettingsPortal(const std::string& bus_address, const std::filesystem::path& dir, const std::string& scheme,
                 const std::string& changed = "");
  SettingsPortal(SettingsPortal&&) noexcept = default;
  SettingsPortal& operator=(SettingsPortal&&) noexcept = default;

  [[nodiscard]] bool ready() const;
  // Emits SettingChanged with `changed`; true once it went out.
  bool change();
  [[nodiscard]] std::string log() const { return read_file(m_log); }

 private:
  std::filesystem::path m_log;
  Process m_process;
};

}  // namespace e2e
