#include "accessibility.hpp"

#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// A session bus that starts nothing by itself: no service of the machine
// (a portal, a settings daemon) takes part in a test. The launcher is
// started here directly, and the accessibility bus it starts brings its own
// registry.
constexpr const char* kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@DIR@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

bool Accessible::has_state(std::string_view state) const {
  return std::find(states.begin(), states.end(), state) != states.end();
}

AccessibleTree AccessibleTree::parse(const std::string& text) {
  AccessibleTree tree;
  // The last object seen at each depth: a line's parent is the one above it.
  std::vector<std::size_t> open;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto fields = split(line, '\t');
    if (fields.size() < 7) continue;
    Accessible object;
    object.depth = std::atoi(fields[0].c_str());
    object.role = fields[1];
    object.name = fields[2];
    object.locale = fields[3];
    if (!fields[4].empty()) object.states = split(fields[4], '|');
    if (!fields[5].empty()) {
      for (const auto& pair : split(fields[5], '|')) {
        const auto equals = pair.find('=');
        if (equals != std::string::npos) object.attributes[pair.substr(0, equals)] = pair.substr(equals + 1);
      }
    }
    if (!fields[6].empty()) object.actions = split(fields[6], '|');
    const auto depth = static_cast<std::size_t>(std::max(object.depth, 0));
    open.resize(std::min(open.size(), depth));
    if (depth > 0 && open.size() == depth) object.parent = open.back();
    open.push_back(tree.m_objects.size());
    tree.m_objects.push_back(std::move(object));
  }
  return tree;
}

const Accessible* AccessibleTree::find(std::string_view role, std::optional<std::string_view> name) const {
  for (const auto& object : m_objects) {
    if (object.role == role && (!name || object.name == *name)) return &object;
  }
  return nullptr;
}

std::vector<const Accessible*> AccessibleTree::all(std::string_view role, const Accessible* under) const {
  std::vector<const Accessible*> found;
  for (const auto& object : m_objects) {
    if (object.role == role && (!under || within(object, *under))) found.push_back(&object);
  }
  return found;
}

bool AccessibleTree::within(const Accessible& object, const Accessible& ancestor) const {
  for (auto parent = object.parent; parent; parent = m_objects[*parent].parent) {
    if (&m_objects[*parent] == &ancestor) return true;
  }
  return false;
}

std::vector<const Accessible*> AccessibleTree::children(const Accessible& object) const {
  std::vector<const Accessible*> found;
  for (const auto& candidate : m_objects) {
    if (candidate.parent && &m_objects[*candidate.parent] == &object) found.push_back(&candidate);
  }
  return found;
}

const Accessible* AccessibleTree::focused() const {
  const Accessible* deepest = nullptr;
  for (const auto& object : m_objects) {
    if (object.has_state("focused") && (!deepest || object.depth > deepest->depth)) deepest = &object;
  }
  return deepest;
}

std::string AccessibleTree::describe() const {
  std::ostringstream out;
  for (const auto& object : m_objects) {
    out << std::string(static_cast<std::size_t>(object.depth) * 2, ' ') << '[' << object.role << "] \""
        << object.name << '"';
    if (!object.locale.empty()) out << " locale=" << object.locale;
    for (const auto& state : object.states) {
      if (state == "focused") out << " (focused)";
    }
    out << '\n';
  }
  return out.str();
}

AccessibilityBus::AccessibilityBus() {
  // Short: the buses' sockets live in here, and socket paths may not be long.
  static int counter = 0;
  m_dir = fs::temp_directory_path() / ("ba-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
  fs::remove_all(m_dir);
  for (const char* runtime : {"runtime", "app-runtime"}) {
    fs::create_directories(m_dir / runtime);
    fs::permissions(m_dir / runtime, fs::perms::owner_all);
  }
  std::string config = kBusConfig;
  config.replace(config.find("@DIR@"), 5, m_dir.string());
  std::ofstream(m_dir / "bus.conf") << config;

  m_bus = Process::spawn({"dbus-daemon", "--config-file=" + (m_dir / "bus.conf").string(), "--nofork",
                          "--print-address=1"},
                         {}, m_dir / "bus.log");
  // Its first line is its address; its warnings may come before it.
  if (!eventually([&] {
        std::istringstream log(read_file(m_dir / "bus.log"));
        for (std::string word; log >> word;) {
          if (word.starts_with("unix:")) m_address = word;
        }
        return !m_address.empty();
      })) {
    throw std::runtime_error("the session bus did not start: " + read_file(m_dir / "bus.log"));
  }
  // Not on the test display: the launcher would leave the bus's address on
  // its root window, which every test shares. GTK asks the session bus.
  m_launcher = Process::spawn({BRISVELDE_AT_SPI_BUS_LAUNCHER, "--launch-immediately"},
                              {{"DBUS_SESSION_BUS_ADDRESS", m_address},
                               {"DISPLAY", ""},
                               {"WAYLAND_DISPLAY", ""},
                               {"XDG_RUNTIME_DIR", (m_dir / "runtime").string()},
                               {"GSETTINGS_BACKEND", "memory"}},
                              m_dir / "launcher.log");
  // What a desktop sets when the user turns a screen reader on; toolkits
  // that ask whether anyone listens are told that someone does.
  int status = 1;
  const bool enabled = eventually(
      [&] {
        run_command({"dbus-send", "--bus=" + m_address, "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                     "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                     "variant:boolean:true"},
                    &status);
        return status == 0 || !m_launcher.running();
      },
      std::chrono::seconds(20));
  if (!enabled || status != 0) throw std::runtime_error("the accessibility bus did not start: " + log());
}

AccessibilityBus::~AccessibilityBus() {
  m_launcher.kill(SIGTERM);
  (void)m_launcher.wait(std::chrono::seconds(5));
  m_bus.kill(SIGTERM);
  (void)m_bus.wait(std::chrono::seconds(5));
  std::error_code ec;
  fs::remove_all(m_dir, ec);
}

std::map<std::string, std::string> AccessibilityBus::app_env() const {
  // An empty value removes the variable the harness sets. The runtime
  // folder is this bus's short one: WebKit puts the sockets of its proxies
  // to both buses there, and a test's own folder can make their paths
  // longer than a socket's path may be (both then get the same, cut off).
  return {{"DBUS_SESSION_BUS_ADDRESS", m_address},
          {"GTK_A11Y", ""},
          {"NO_AT_BRIDGE", ""},
          {"XDG_RUNTIME_DIR", (m_dir / "app-runtime").string()}};
}

std::optional<AccessibleTree> AccessibilityBus::tree(pid_t pid) const {
  int status = 1;
  const std::string text =
      run_command({"env", "DBUS_SESSION_BUS_ADDRESS=" + m_address, BRISVELDE_SOURCE_DIR "/tests/fixtures/a11y-tree",
                   std::to_string(pid)},
                  &status);
  if (status != 0) return std::nullopt;
  return AccessibleTree::parse(text);
}

std::string AccessibilityBus::log() const {
  return "session bus:\n" + read_file(m_dir / "bus.log") + "launcher:\n" + read_file(m_dir / "launcher.log");
}

bool gtk_plugs_page_tree() { return gtk_get_major_version() > 4 || (gtk_get_major_version() == 4 && gtk_get_minor_version() >= 14); }

std::string gtk_version() {
  return std::to_string(gtk_get_major_version()) + "." + std::to_string(gtk_get_minor_version()) + "." +
         std::to_string(gtk_get_micro_version());
}

}  // namespace e2e
