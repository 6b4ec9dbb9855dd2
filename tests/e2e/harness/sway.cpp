/*
 * Runs a headless sway for a test, with wayvnc beside it to supply pointer input, and drives both
 * from outside. The constructor works in a fixed order: runtime folder and config, sway, its two
 * sockets, a first answered command, then wayvnc and the pointer connection. Once it returns,
 * commands and window queries go through `swaymsg` on the IPC socket, while typing and pictures
 * come from Wayland clients pointed at the same runtime folder and display name. Startup failures
 * throw, the process ones with the log's text.
 */
#include "sway.hpp"

#include <unistd.h>

#include <chrono>
#include <optional>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The same number is written out in the `setpriv` arguments in the constructor; the two must
// agree, or sway cannot use the runtime folder handed to it.
constexpr uid_t kUnprivileged = 65534;  // nobody

const char* const kConfig =
    "xwayland disable\n"
    "output HEADLESS-1 resolution 1600x1200 position 0 0\n"
    "default_border none\n"
    "default_floating_border none\n"
    "for_window [app_id=\".*\"] floating enable\n"
    // A window that asks to come to the front gets the focus (sway's default
    // only marks it urgent).
    "focus_on_window_activation focus\n";

// The first entry of `dir` whose name starts with `prefix` and that is a socket.
std::optional<fs::path> socket_in(const fs::path& dir, const std::string& prefix) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    // The type check matters: beside the socket "wayland-1" lies a plain "wayland-1.lock" with the
    // same prefix.
    if (name.starts_with(prefix) && entry.is_socket(ec)) return entry.path();
  }
  return std::nullopt;
}

}  // namespace

Sway::Sway(const fs::path& dir) : m_dir(dir), m_runtime(dir / "runtime") {
  fs::create_directories(m_runtime);
  // Replaces the mode with 0700, the access that a runtime directory is required to have.
  fs::permissions(m_runtime, fs::perms::owner_all);
  std::ofstream(m_dir / "sway.config") << kConfig;
  std::vector<std::string> argv = {"sway", "-c", (m_dir / "sway.config").string()};
  // As root, sway is started under the unprivileged user instead. That user needs to pass through
  // the folders above, read the config and own the runtime folder, which is closed to everyone but
  // its owner.
  if (geteuid() == 0) {
    // Traversable for sway's user on the way to its runtime folder.
    for (fs::path p = m_dir; p != p.parent_path() && p != fs::temp_directory_path(); p = p.parent_path()) {
      // Stops below the temporary folder: for /tmp/a/b it opens /tmp/a/b and /tmp/a and leaves
      // /tmp itself alone.
      fs::permissions(p, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);
    }
    fs::permissions(m_dir / "sway.config", fs::perms::others_read, fs::perm_options::add);
    if (chown(m_runtime.c_str(), kUnprivileged, kUnprivileged) != 0) throw std::runtime_error("chown runtime");
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  }
  m_sway = Process::spawn(argv,
                          {{"HOME", m_runtime.string()},
                           {"XDG_RUNTIME_DIR", m_runtime.string()},
                           {"XDG_CONFIG_HOME", (m_runtime / "config").string()},
                           {"WLR_BACKENDS", "headless"},
                           {"WLR_LIBINPUT_NO_DEVICES", "1"},
                           {"WLR_RENDERER", "pixman"},
                           {"DISPLAY", ""},
                           {"WAYLAND_DISPLAY", ""},
                           {"DBUS_SESSION_BUS_ADDRESS", ""},
                           {"SWAYSOCK", ""}},
                          m_dir / "sway.log");
  std::optional<fs::path> wayland, ipc;
  // The wait also ends when sway exits, so that a failed start need not use up the 20 seconds.
  // `up` alone therefore proves nothing, and both sockets are tested again below.
  const bool up = eventually(
      [&] {
        wayland = socket_in(m_runtime, "wayland-");
        ipc = socket_in(m_runtime, "sway-ipc.");
        return (wayland && ipc) || !m_sway.running();
      },
      20s);
  if (!up || !wayland || !ipc) throw std::runtime_error("sway did not start: " + log());
  // Only the file name, such as "wayland-1": clients join it to XDG_RUNTIME_DIR themselves.
  m_display = wayland->filename().string();
  m_ipc = *ipc;
  // A socket file can exist before sway serves it. `nop` changes nothing, so it can be repeated
  // until one succeeds.
  if (!eventually([&] { return command("nop"); }, 10s)) throw std::runtime_error("sway does not answer: " + log());

  // wayvnc as the test's own user: only the socket is shared.
  const fs::path vnc_socket = m_dir / "vnc.sock";
  auto vnc_env = client_env();
  vnc_env["HOME"] = m_dir.string();  // no user's wayvnc configuration: no password
  m_vnc = Process::spawn({"wayvnc", "--unix-socket", vnc_socket.string()}, vnc_env,
                         m_dir / "wayvnc.log");
  // The second look at the socket tells a server that came up from one that exited, since either
  // ends the wait.
  if (!eventually([&] { return fs::exists(vnc_socket) || !m_vnc.running(); }, 20s) || !fs::exists(vnc_socket)) {
    throw std::runtime_error("wayvnc did not start: " + read_file(m_dir / "wayvnc.log"));
  }
  m_pointer = std::make_unique<RfbPointer>(vnc_socket);
}

Sway::~Sway() {
  // Taken down in reverse order of the start: the connection, the VNC server that is sway's
  // client, then sway.
  m_pointer.reset();
  m_vnc.kill();
  m_sway.kill();
}

std::map<std::string, std::string> Sway::client_env() const {
  return {{"XDG_RUNTIME_DIR", m_runtime.string()}, {"WAYLAND_DISPLAY", m_display}, {"DISPLAY", ""}};
}

bool Sway::command(const std::string& text) {
  int status = 0;
  // The `--` keeps a command that begins with a dash from being read as an option of swaymsg. Only
  // the exit status counts; the reply is dropped.
  const std::string out = run_command({"swaymsg", "-s", m_ipc.string(), "--", text}, &status);
  return status == 0;
}

// Dumps sway's tree to a file, lets jq flatten it to one line a window, and splits each line at
// its tabs. Only nodes with a pid are kept, which leaves out containers that merely hold others.
std::vector<View> Sway::views() {
  // One line a window: what jq reads out of the tree, tab-separated, title last.
  const char* const filter =
      R"(.. | objects | select((.type == "con" or .type == "floating_con") and .pid != null) |)"
      R"( [.id, .pid, (.app_id // ""), .rect.x, .rect.y, .rect.width, .rect.height, .focused, .urgent,)"
      R"( (.name // "")] | map(tostring) | join("\t"))";
  const std::string tree = run_command({"swaymsg", "-s", m_ipc.string(), "-r", "-t", "get_tree"});
  const fs::path file = m_dir / "tree.json";
  std::ofstream(file) << tree;
  std::istringstream lines(run_command({"jq", "-r", filter, file.string()}));
  std::vector<View> views;
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    // Nine fields are enough: an untitled window's line ends in a tab, after which `getline` finds
    // no tenth field. An empty app_id in the middle still keeps its place.
    if (fields.size() < 9) continue;
    View v;
    v.id = std::stol(fields[0]);
    v.pid = static_cast<pid_t>(std::stol(fields[1]));
    v.app_id = fields[2];
    v.rect = {std::stoi(fields[3]), std::stoi(fields[4]), std::stoi(fields[5]), std::stoi(fields[6])};
    v.focused = fields[7] == "true";
    v.urgent = fields[8] == "true";
    v.title = fields.size() > 9 ? fields[9] : "";
    views.push_back(v);
  }
  return views;
}

// wtype works through its arguments in order, so the 300 ms pause comes before whatever `args`
// types.
void Sway::wtype(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"env", "XDG_RUNTIME_DIR=" + m_runtime.string(), "WAYLAND_DISPLAY=" + m_display,
                                   "wtype", "-s", "300"};
  argv.insert(argv.end(), args.begin(), args.end());
  run_command(argv);
}

void Sway::screenshot(const fs::path& png) {
  run_command({"env", "XDG_RUNTIME_DIR=" + m_runtime.string(), "WAYLAND_DISPLAY=" + m_display, "grim",
               png.string()});
}

Image Sway::capture() {
  const fs::path file = m_dir / "screen.ppm";
  // Without this, a grim that failed would leave the previous picture to be taken for a new one.
  fs::remove(file);
  run_command({"env", "XDG_RUNTIME_DIR=" + m_runtime.string(), "WAYLAND_DISPLAY=" + m_display, "grim", "-t", "ppm",
               file.string()});
  // Binary PPM: "P6", width, height, maximum value, one white space, pixels.
  const std::string data = read_file(file);
  std::istringstream in(data);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  // An unusable picture comes back as a 0 x 0 image rather than an exception, unlike in
  // `capture_screen`, so callers must check the size before reading pixels.
  if (magic != "P6" || width <= 0 || height <= 0 || maximum != 255) return Image(0, 0, {});
  // The position is that of the single white space after the maximum: for "P6\n1600 1200\n255\n"
  // it is 16, so the pixels start at 17 and take 1600 * 1200 * 3 = 5760000 bytes.
  const auto start = static_cast<std::size_t>(in.tellg()) + 1;
  const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  if (data.size() < start + size) return Image(0, 0, {});
  return Image(width, height, std::vector<std::uint8_t>(data.begin() + static_cast<long>(start),
                                                        data.begin() + static_cast<long>(start + size)));
}

std::string Sway::log() const { return read_file(m_dir / "sway.log"); }

}  // namespace e2e
