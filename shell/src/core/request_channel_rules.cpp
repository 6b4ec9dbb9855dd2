#include <algorithm>
#include <initializer_list>

#include "core/json_reader.hpp"
#include "shell/request_channel.hpp"

namespace shell {
namespace {

using json::Value;

bool has_only(const Value& object, std::initializer_list<std::string_view> names) {
  return std::ranges::all_of(object.members, [&](const json::Member& m) {
    return std::ranges::find(names, std::string_view(m.name)) != names.end();
  });
}

// Names are echoed in answers; control characters (a NUL above all) would
// cut or garble them on the way back.
bool is_acceptable_command_name(std::string_view name) {
  if (name.empty() || name.size() > MAX_COMMAND_NAME_BYTES) return false;
  return std::ranges::none_of(name, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

DecodedMessage decode_channel_message(std::string_view text) {
  if (text.size() > MAX_MESSAGE_BYTES) return MessageError::too_large;
  const auto document = json::parse(text, MAX_MESSAGE_DEPTH);
  if (!document) return MessageError::not_json;

  if (document->kind != Value::Kind::object || !has_only(*document, {"url", "request"})) {
    return MessageError::wrong_shape;
  }
  const Value* url = document->find("url");
  const Value* request = document->find("request");
  if (!url || url->kind != Value::Kind::string || !request || request->kind != Value::Kind::object ||
      !has_only(*request, {"cmd", "args", "id"})) {
    return MessageError::wrong_shape;
  }
  const Value* command = request->find("cmd");
  const Value* args = request->find("args");
  if (!command || command->kind != Value::Kind::string || (args && args->kind != Value::Kind::object)) {
    return MessageError::wrong_shape;
  }
  if (!is_acceptable_command_name(command->text)) return MessageError::bad_command_name;
  return ChannelMessage{.page_url = url->text, .command = command->text};
}

Refusal refuse_command(std::string_view command, const RequestSource& source, const GrantTable& grants) {
  const std::string name(command);
  if (command.starts_with(FACILITY_COMMAND_PREFIX)) {
    if (match_request(grants, command, source).empty()) return {"Command " + name + " not allowed by ACL"};
    // A grant would pass the request on to its facility, but facilities here
    // bring page scripts only and no command handlers: nothing is there to run.
    return {"Command " + name + " not found"};
  }
  // The application defines no commands of its own.
  return {"Command " + name + " not found"};
}

Refusal answer_message(std::string_view text, std::string_view window_label, const GrantTable& grants) {
  const auto decoded = decode_channel_message(text);
  const auto* message = std::get_if<ChannelMessage>(&decoded);
  if (!message) return {std::string(INVALID_REQUEST_MESSAGE)};
  // Every web view of this shell is the only one of its window and shares
  // the window's label.
  return refuse_command(message->command, RequestSource{window_label, window_label, message->page_url}, grants);
}

}  // namespace shell
