// A headless sway of the test's own, the Wayland compositor the Wayland leg
// runs the app in: no GPU, no input devices, no X server, every window
// floating at the size it asks for. sway refuses to run as root, so when the
// tests run as root it runs as the user "nobody" in a runtime folder of its
// own, which the app shares (root may use it). Keys go in through wtype,
// pointer input through wayvnc's virtual pointer, what the windows are
// through swaymsg, screenshots through grim.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "process.hpp"
#include "rfb_pointer.hpp"
#include "screen.hpp"

namespace e2e {

// A window as sway sees it.
struct View {
  long id = 0;
  pid_t pid = 0;
  std::string app_id;
  std::string title;
  Rect rect;  // in output coordinates; no border or title bar around it
  bool focused = false;
  bool urgent = false;
};

class Sway {
 public:
  // Starts sway and wayvnc with their files in `dir`; throws when either
  // does not come up.
  explicit Sway(const std::filesystem::path& dir);
  ~Sway();
  Sway(const Sway&) = delete;
  Sway& operator=(const Sway&) = delete;

  // What a client needs to reach this compositor: the runtime folder and the
  // socket's name relative to it (the web process's sandbox lets only
  // $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY through).
  [[nodiscard]] std::map<std::string, std::string> client_env() const;

  // Every window of every client, in the order of the tree.
  std::vector<View> views();
  // Runs a sway command ("[pid=12] kill"); answers whether sway took it.
  bool command(const std::string& text);

  // Types through a virtual keyboard: `wtype` with these arguments. The
  // keyboard is held a moment first, so the focused client knows its keymap
  // before the first key.
  void wtype(const std::vector<std::string>& args);
  RfbPointer& pointer() { return *m_pointer; }
  // A screenshot of the whole output, saved, and read as pixels.
  void screenshot(const std::filesystem::path& png);
  Image capture();
  // sway's own log, for failure messages.
  [[nodiscard]] std::string log() const;

 private:
  std::filesystem::path m_dir;
  std::filesystem::path m_runtime;
  std::string m_display;
  std::filesystem::path m_ipc;
  Process m_sway;
  Process m_vnc;
  std::unique_ptr<RfbPointer> m_pointer;
};

}  // namespace e2e
