// The page-to-shell request channel: what a page may send, and the answer it
// gets. Pure: decoding and answering need no window system.
//
// A page (the top-level document of a shell web view) sends a request by
// dispatching on its window a CustomEvent named REQUEST_EVENT whose detail is
//
//   {cmd: "<command name>", args: {...}, id: <anything>}   (args, id optional)
//
// and hears the answer as an ANSWER_EVENT on its window, with the detail
// {id: <the request's id>, error: "<message>"}. Between the page and the shell
// the channel's own script forwards, as JSON text,
//
//   {"url": "<address of the document>", "request": <the event's detail>}
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "shell/grants.hpp"

namespace shell {

inline constexpr std::string_view REQUEST_EVENT = "brisvelde-request";
inline constexpr std::string_view ANSWER_EVENT = "brisvelde-answer";

// Commands of facilities carry this prefix; every other name is one of the
// application's own commands.
inline constexpr std::string_view FACILITY_COMMAND_PREFIX = "plugin:";

inline constexpr std::size_t MAX_MESSAGE_BYTES = 64 * 1024;
inline constexpr std::size_t MAX_COMMAND_NAME_BYTES = 1024;
inline constexpr std::size_t MAX_MESSAGE_DEPTH = 32;

inline constexpr std::string_view INVALID_REQUEST_MESSAGE = "Invalid command request";

struct ChannelMessage {
  std::string page_url;
  std::string command;
};

enum class MessageError {
  too_large,         // longer than MAX_MESSAGE_BYTES
  not_json,          // not one well-formed JSON value, or nested too deep
  wrong_shape,       // a member missing, of the wrong type, or unknown
  bad_command_name,  // empty, too long, or with control characters
};

// The request, or why there is none. (A variant rather than std::expected:
// the fuzzing compiler, clang 14, cannot build libstdc++'s <expected>.)
using DecodedMessage = std::variant<ChannelMessage, MessageError>;

[[nodiscard]] DecodedMessage decode_channel_message(std::string_view text);

// The only answer the channel has. The type leaves no room for anything the
// shell would do on a page's behalf.
struct Refusal {
  std::string message;
};

// The answer to a decoded request for `command` from `source`, matched
// against `grants` first.
[[nodiscard]] Refusal refuse_command(std::string_view command, const RequestSource& source, const GrantTable& grants);

// The answer to one message of the channel's page side from the web view of
// the window labelled `window_label`.
[[nodiscard]] Refusal answer_message(std::string_view text, std::string_view window_label, const GrantTable& grants);

}  // namespace shell
