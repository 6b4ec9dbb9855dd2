/*
 * Builds folders and environment values that hide the machine's installed programs and services
 * from a test, and runs a private D-Bus daemon. The environment map suits Process::spawn(), where
 * an empty value removes a variable. SessionBus writes a configuration whose one service folder is
 * its own, starts dbus-daemon with it and reads the address back from the daemon's log.
 */
#include "own_desktop.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace e2e {
namespace fs = std::filesystem;

namespace {

// The folders the machine's programs read shared data from, in order.
std::vector<fs::path> system_data_folders() {
  const char* set = std::getenv("XDG_DATA_DIRS");
  std::string_view list = set && *set ? set : "/usr/local/share/:/usr/share/";
  std::vector<fs::path> folders;
  // Splits at colons and skips empty parts: /a::/b: gives /a and /b.
  while (!list.empty()) {
    const auto colon = list.find(':');
    const std::string_view one = list.substr(0, colon);
    if (!one.empty()) folders.emplace_back(one);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return folders;
}

}  // namespace

std::map<std::string, std::string> desktop_without_installed_programs(const fs::path& dir) {
  std::string data_dirs;
  int n = 0;
  for (const fs::path& folder : system_data_folders()) {
    // Numbered in search order, so the default list becomes share-0 and share-1 and earlier
    // folders still win.
    const fs::path mirror = dir / ("share-" + std::to_string(n++));
    fs::create_directories(mirror);
    std::error_code ec;
    // A folder that does not exist sets ec and gives no entries, leaving an empty mirror.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name == "applications" || name == "dbus-1") continue;
      fs::create_directory_symlink(entry.path(), mirror / name, ec);
    }
    data_dirs += (data_dirs.empty() ? "" : ":") + mirror.string();
  }
  const fs::path config_dirs = dir / "etc-xdg";
  fs::create_directories(config_dirs);
  // An empty value would unset the variable and bring the default folders back, hence a name for
  // the case of no folders.
  return {{"XDG_DATA_DIRS", data_dirs.empty() ? (dir / "share-none").string() : data_dirs},
          {"XDG_CONFIG_DIRS", config_dirs.string()},
          {"XDG_CURRENT_DESKTOP", ""}};
}

SessionBus::SessionBus(const fs::path& dir) : m_log(dir / "bus.log") {
  fs::create_directories(dir / "services");
  const fs::path config = dir / "bus.conf";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // daemon reads it.
  std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig>\n"
                           "  <type>session</type>\n"
                           "  <listen>unix:tmpdir="
                        << fs::temp_directory_path().string()
                        << "</listen>\n"
                           "  <auth>EXTERNAL</auth>\n"
                           "  <servicedir>"
                        << (dir / "services").string()
                        << "</servicedir>\n"
                           "  <policy context=\"default\">\n"
                           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                           "    <allow eavesdrop=\"true\"/>\n"
                           "    <allow own=\"*\"/>\n"
                           "  </policy>\n"
                           "</busconfig>\n";
  // With --nofork the daemon stays the very process held in m_daemon, whose destructor can then
  // end it.
  m_daemon = Process::spawn({"dbus-daemon", "--config-file=" + config.string(), "--nofork", "--print-address=1"}, {},
                            m_log);
  eventually([&] {
    std::istringstream(read_file(m_log)) >> m_address;
    return m_address.starts_with("unix:");
  });
  // After the wait the word may be the start of an error message, which must not pass for an
  // address.
  if (!m_address.starts_with("unix:")) m_address.clear();
}

}  // namespace e2e
