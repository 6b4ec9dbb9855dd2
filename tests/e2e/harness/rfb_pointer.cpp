/*
 * Speaks just enough RFB to steer a pointer over a UNIX socket. The constructor connects and goes
 * through the whole handshake in blocking steps, so an object that exists is ready for events and
 * knows the desktop's size. Moves and clicks all end in `send_pointer`, which encodes one six-byte
 * message and writes it out whole. Failures surface as exceptions, and the object owns its socket
 * until it is destroyed.
 */
#include "rfb_pointer.hpp"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// A stream socket may deliver less than was asked for, so this loops until `size` bytes are in.
// End of stream and a read error both throw. A size of 0 reads nothing, which lets an empty
// desktop name pass.
void read_exactly(int fd, void* buffer, std::size_t size) {
  auto* at = static_cast<std::uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t n = read(fd, at, size);
    if (n <= 0) throw std::runtime_error("the VNC server closed the connection");
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

void write_all(int fd, const void* buffer, std::size_t size) {
  const auto* at = static_cast<const std::uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n <= 0) throw std::runtime_error("cannot write to the VNC server");
    at += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::uint32_t big_endian_32(const std::uint8_t* b) {
  // The bytes are widened before the shift so that a high first byte cannot run into a sign bit.
  // Bytes 0, 0, 1, 2 give 258.
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

}  // namespace

RfbPointer::RfbPointer(const std::filesystem::path& socket_path) {
  m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) throw std::runtime_error("socket");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = socket_path.string();
  // A path exactly as long as `sun_path` is refused too, because the copy below includes the
  // terminating NUL.
  if (path.size() >= sizeof(address.sun_path)) throw std::runtime_error("VNC socket path too long: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    // The destructor does not run when a constructor throws, so each failure after `socket` has to
    // close the descriptor itself, here and in the catch block below.
    close(m_fd);
    throw std::runtime_error("cannot connect to the VNC server at " + path);
  }
  try {
    // ProtocolVersion: the server's, then ours.
    std::array<char, 12> version{};
    read_exactly(m_fd, version.data(), version.size());
    if (std::string(version.data(), 4) != "RFB ") throw std::runtime_error("not a VNC server");
    write_all(m_fd, "RFB 003.008\n", 12);
    // Security: the types offered; we take "None" (1).
    std::uint8_t count = 0;
    read_exactly(m_fd, &count, 1);
    // RFB signals a refusal by offering zero security types.
    if (count == 0) throw std::runtime_error("the VNC server refused the connection");
    std::vector<std::uint8_t> types(count);
    read_exactly(m_fd, types.data(), types.size());
    if (std::find(types.begin(), types.end(), std::uint8_t{1}) == types.end()) {
      throw std::runtime_error("the VNC server asks for a password");
    }
    const std::uint8_t none = 1;
    write_all(m_fd, &none, 1);
    std::array<std::uint8_t, 4> result{};
    read_exactly(m_fd, result.data(), result.size());
    if (big_endian_32(result.data()) != 0) throw std::runtime_error("the VNC handshake failed");
    // ClientInit (share the desktop), then ServerInit: size, pixel format, name.
    const std::uint8_t shared = 1;
    write_all(m_fd, &shared, 1);
    std::array<std::uint8_t, 24> init{};
    read_exactly(m_fd, init.data(), init.size());
    // Width and height are big-endian 16-bit values: bytes 0x06, 0x40 give 1536 + 64 = 1600. The
    // pixel format fills bytes 4 to 19, and the name's length starts at byte 20.
    m_width = (init[0] << 8) | init[1];
    m_height = (init[2] << 8) | init[3];
    std::vector<char> name(big_endian_32(init.data() + 20));
    // The name is not used, but reading it finishes the server's greeting.
    read_exactly(m_fd, name.data(), name.size());
  } catch (...) {
    close(m_fd);
    throw;
  }
}

RfbPointer::~RfbPointer() {
  if (m_fd >= 0) close(m_fd);
}

void RfbPointer::send_pointer(std::uint8_t buttons, int x, int y) {
  // Coordinates travel as unsigned 16-bit values, so a negative one becomes 0 instead of wrapping
  // to the far edge.
  const auto ux = static_cast<std::uint16_t>(std::clamp(x, 0, 0xffff));
  const auto uy = static_cast<std::uint16_t>(std::clamp(y, 0, 0xffff));
  // Message type 5, the button mask, then x and y with the high byte first: x = 1590 is sent as 6,
  // 54. Each event states the full button state, so a release is simply an event with the bit
  // cleared.
  const std::array<std::uint8_t, 6> event = {5,
                                             buttons,
                                             static_cast<std::uint8_t>(ux >> 8),
                                             static_cast<std::uint8_t>(ux & 0xff),
                                             static_cast<std::uint8_t>(uy >> 8),
                                             static_cast<std::uint8_t>(uy & 0xff)};
  write_all(m_fd, event.data(), event.size());
}

void RfbPointer::move(int x, int y, bool left_button) { send_pointer(left_button ? 1 : 0, x, y); }

// `button` counts from 1 and becomes a bit: 3 gives 1 << 2 = 4. The server sends no
// acknowledgement of pointer events, so fixed pauses keep the steps apart.
void RfbPointer::click(int x, int y, int button) {
  using namespace std::chrono_literals;
  // A little motion first, so the compositor gives the surface the pointer
  // before the press arrives.
  move(x + 1, y + 1);
  std::this_thread::sleep_for(60ms);
  move(x, y);
  std::this_thread::sleep_for(60ms);
  // RFB's button mask: bit 0 the left button, bit 1 the middle, bit 2 the right.
  send_pointer(static_cast<std::uint8_t>(1u << (button - 1)), x, y);
  std::this_thread::sleep_for(60ms);
  move(x, y, false);
}

}  // namespace e2e
