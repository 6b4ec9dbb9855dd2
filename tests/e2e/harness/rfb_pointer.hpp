// Pointer input on a Wayland compositor through wayvnc, which turns a VNC
// client's pointer events into a virtual pointer. A VNC client of the
// smallest kind: the RFB 3.8 handshake without authentication, then
// PointerEvent messages only (RFC 6143, 7.1 to 7.3 and 7.5.5). Nothing the
// server sends after its greeting is read: no frame is ever asked for.
#pragma once

#include <cstdint>
#include <filesystem>

namespace e2e {

class RfbPointer {
 public:
  // Connects to the server's UNIX socket and completes the handshake;
  // throws when the server does not answer as RFB 3.8 without a password.
  explicit RfbPointer(const std::filesystem::path& socket);
  ~RfbPointer();
  RfbPointer(const RfbPointer&) = delete;
  RfbPointer& operator=(const RfbPointer&) = delete;

  [[nodiscard]] int width() const { return m_width; }
  [[nodiscard]] int height() const { return m_height; }

  // Moves the pointer to (x, y) on the output, with the left button held or not.
  void move(int x, int y, bool left_button = false);
  // Moves there, presses a button (1 left, 2 middle, 3 right) and releases it.
  void click(int x, int y, int button = 1);

 private:
  void send_pointer(std::uint8_t buttons, int x, int y);

  int m_fd = -1;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace e2e
