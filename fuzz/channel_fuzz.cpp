// Feeds arbitrary bytes to the request channel as if the channel's page side
// had sent them, and checks what a page could never be allowed to change:
// the reader terminates, and the answer is one of the fixed refusals, with a
// decoded command name carried through unaltered and free of control bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "shell/grants.hpp"
#include "shell/request_channel.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view input, std::string_view detail) {
  std::fprintf(stderr, "%s\n  input:  %.*s\n  detail: %.*s\n", what, static_cast<int>(input.size()), input.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const shell::GrantTable nothing;
  const std::string answer = shell::answer_message(text, "main", nothing).message;

  const auto decoded = shell::decode_channel_message(text);
  const auto* message = std::get_if<shell::ChannelMessage>(&decoded);
  if (!message) {
    if (answer != shell::INVALID_REQUEST_MESSAGE) fail("an undecodable message got another answer", text, answer);
    return 0;
  }
  const std::string& command = message->command;
  if (command.empty() || command.size() > shell::MAX_COMMAND_NAME_BYTES)
    fail("command name out of bounds", text, command);
  for (const char c : command) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) fail("control byte in a command name", text, command);
  }
  const bool facility = command.starts_with(shell::FACILITY_COMMAND_PREFIX);
  const std::string expected = "Command " + command + (facility ? " not allowed by ACL" : " not found");
  if (answer != expected) fail("unexpected answer", text, answer);
  return 0;
}
