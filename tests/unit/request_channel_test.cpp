// Decoding what the request channel's page side sends, and the answers.
#include "shell/request_channel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using shell::MessageError;

// Printable in failure messages whatever bytes a case holds.
std::string shown(std::string_view text) {
  std::string out;
  // Only the first 120 bytes are shown, as some cases are a hundred thousand bytes long; the full
  // size is added at the end.
  for (const char byte : text.substr(0, 120)) {
    // Where char is signed, a byte such as 0xC3 would be negative and index outside the digits. As
    // unsigned it gives C and 3, written as `\xC3`.
    const auto ch = static_cast<unsigned char>(byte);
    if (ch >= 0x20 && ch < 0x7f) {
      out += byte;
    } else {
      constexpr char digits[] = "0123456789ABCDEF";
      out += std::string("\\x") + digits[ch >> 4] + digits[ch & 0xf];
    }
  }
  if (text.size() > 120) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string message_for(std::string_view request) {
  // The request is pasted in as it stands, without escaping or checking, so that broken JSON
  // reaches the decoder unchanged.
  return R"({"url":"https://brisvelde.nl/pagina","request":)" + std::string(request) + "}";
}

std::string nested_args(std::size_t depth) {
  // The message and the request are two levels; args adds the rest.
  std::string args;
  // Starting at 2 leaves out the two outer levels. For a depth of 4 the loop runs twice and args
  // becomes `{"a":{"a":1}}`, which makes four nested objects in all.
  for (std::size_t i = 2; i < depth; ++i) args += R"({"a":)";
  args += "1";
  for (std::size_t i = 2; i < depth; ++i) args += "}";
  return message_for(R"({"cmd":"x","args":)" + args + "}");
}

TEST(ChannelMessage, DecodesTheCommandAndThePageAddress) {
  struct Case {
    std::string text;
    std::string command;
    std::string page_url;
  };
  const std::vector<Case> cases = {
      {message_for(R"({"cmd":"plugin:link-handoff|open","args":{"url":"https://elders.nl/"}})"),
       "plugin:link-handoff|open", "https://brisvelde.nl/pagina"},
      {message_for(R"({"cmd":"open"})"), "open", "https://brisvelde.nl/pagina"},
      {message_for(R"({"id":7,"cmd":"a","args":{}})"), "a", "https://brisvelde.nl/pagina"},
      {message_for(R"({"id":{"nested":[1,2.5e-3,-0,true,false,null,"x"]},"cmd":"a"})"), "a",
       "https://brisvelde.nl/pagina"},
      {" \t\r\n{ \"request\" : { \"cmd\" : \"b\" } , \"url\" : \"brisvelde-asset://app/index.html\" } \n", "b",
       "brisvelde-asset://app/index.html"},
      {message_for(R"({"cmd":"plugin:caf\u00e9|\ud83d\ude00\/\"\\"})"), "plugin:café|😀/\"\\",
       "https://brisvelde.nl/pagina"},
      {message_for(R"({"cmd":"grüße"})"), "grüße", "https://brisvelde.nl/pagina"},
      {message_for(R"({"cmd":")" + std::string(shell::MAX_COMMAND_NAME_BYTES, 'n') + "\"}"),
       std::string(shell::MAX_COMMAND_NAME_BYTES, 'n'), "https://brisvelde.nl/pagina"},
      {nested_args(shell::MAX_MESSAGE_DEPTH), "x", "https://brisvelde.nl/pagina"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.text));
    const auto decoded = shell::decode_channel_message(c.text);
    const auto* message = std::get_if<shell::ChannelMessage>(&decoded);
    // The error code is read only when the assertion fails, which is when the variant holds one.
    ASSERT_NE(message, nullptr) << static_cast<int>(std::get<MessageError>(decoded));
    EXPECT_EQ(message->command, c.command);
    EXPECT_EQ(message->page_url, c.page_url);
  }
}

TEST(ChannelMessage, RefusesWhatIsNotExactlyARequest) {
  struct Case {
    std::string text;
    MessageError error;
  };
  // Blanks after a JSON value are legal, so this padding brings a valid message to exactly the
  // size limit without changing its meaning.
  const std::string at_limit_padding(shell::MAX_MESSAGE_BYTES - message_for(R"({"cmd":"a"})").size(), ' ');
  // The broken UTF-8 cases are a byte that never occurs, an overlong form, an encoded surrogate, a
  // value above U+10FFFF and a sequence cut short. The case with a raw NUL passes its length, 13,
  // because the string would otherwise end at that byte. Size is judged before syntax: 100000 open
  // brackets are too large, whereas 10000 balanced pairs fit and fail on depth. Repeated keys
  // count as bad JSON, and unknown keys such as `window` or `callback` as a wrong shape.
  const std::vector<Case> cases = {
      // Not JSON, or JSON this reader will not take.
      {"", MessageError::not_json},
      {"   ", MessageError::not_json},
      {"{", MessageError::not_json},
      {message_for(R"({"cmd":"a",})"), MessageError::not_json},
      {message_for(R"({'cmd':'a'})"), MessageError::not_json},
      {message_for(R"({"cmd":"a"} /* note */)"), MessageError::not_json},
      {message_for(R"({"cmd":"a"})") + "{}", MessageError::not_json},
      {message_for(R"({"cmd":"a","id":01})"), MessageError::not_json},
      {message_for(R"({"cmd":"a","id":NaN})"), MessageError::not_json},
      {message_for(R"({"cmd":"a","id":1.})"), MessageError::not_json},
      {message_for(R"({"cmd":"a","id":tru})"), MessageError::not_json},
      {message_for(R"({"cmd":"a","cmd":"b"})"), MessageError::not_json},
      {R"({"url":"u","url":"v","request":{"cmd":"a"}})", MessageError::not_json},
      {message_for(R"({"cmd":"\ud800"})"), MessageError::not_json},
      {message_for(R"({"cmd":"\udc00x"})"), MessageError::not_json},
      {message_for(R"({"cmd":"\ud800\u0041"})"), MessageError::not_json},
      {message_for(R"({"cmd":"\x"})"), MessageError::not_json},
      {message_for(R"({"cmd":"\u12"})"), MessageError::not_json},
      {message_for("{\"cmd\":\"a\xff\"}"), MessageError::not_json},
      {message_for("{\"cmd\":\"\xc0\xaf\"}"), MessageError::not_json},
      {message_for("{\"cmd\":\"\xed\xa0\x80\"}"), MessageError::not_json},
      {message_for("{\"cmd\":\"\xf4\x90\x80\x80\"}"), MessageError::not_json},
      {message_for("{\"cmd\":\"\xe2\x82\"}"), MessageError::not_json},
      {message_for("{\"cmd\":\"a\tb\"}"), MessageError::not_json},
      {message_for(std::string("{\"cmd\":\"a\0b\"}", 13)), MessageError::not_json},
      {message_for(R"({"cmd":"a)"), MessageError::not_json},
      {nested_args(shell::MAX_MESSAGE_DEPTH + 1), MessageError::not_json},
      {std::string(100000, '['), MessageError::too_large},
      {std::string(10000, '[') + std::string(10000, ']'), MessageError::not_json},
      // Well-formed, but not the shape of a request.
      {"null", MessageError::wrong_shape},
      {"[]", MessageError::wrong_shape},
      {R"("plugin:link-handoff|open")", MessageError::wrong_shape},
      {R"({"request":{"cmd":"a"}})", MessageError::wrong_shape},
      {R"({"url":7,"request":{"cmd":"a"}})", MessageError::wrong_shape},
      {R"({"url":"u"})", MessageError::wrong_shape},
      {R"({"url":"u","request":"a"})", MessageError::wrong_shape},
      {R"({"url":"u","request":null})", MessageError::wrong_shape},
      {R"({"url":"u","request":{"cmd":"a"},"window":"main"})", MessageError::wrong_shape},
      {message_for("{}"), MessageError::wrong_shape},
      {message_for(R"({"args":{}})"), MessageError::wrong_shape},
      {message_for(R"({"cmd":7})"), MessageError::wrong_shape},
      {message_for(R"({"cmd":null})"), MessageError::wrong_shape},
      {message_for(R"({"cmd":["plugin:a|b"]})"), MessageError::wrong_shape},
      {message_for(R"({"cmd":{"name":"a"}})"), MessageError::wrong_shape},
      {message_for(R"({"cmd":true})"), MessageError::wrong_shape},
      {message_for(R"({"cmd":"a","args":"https://elders.nl/"})"), MessageError::wrong_shape},
      {message_for(R"({"cmd":"a","args":null})"), MessageError::wrong_shape},
      {message_for(R"({"cmd":"a","args":[]})"), MessageError::wrong_shape},
      {message_for(R"({"cmd":"a","callback":"b"})"), MessageError::wrong_shape},
      // A request, but no name the answer could carry.
      {message_for(R"({"cmd":""})"), MessageError::bad_command_name},
      {message_for(R"({"cmd":"a\u0000b"})"), MessageError::bad_command_name},
      {message_for(R"({"cmd":"plugin:a\nb"})"), MessageError::bad_command_name},
      {message_for(R"({"cmd":"a\u007f"})"), MessageError::bad_command_name},
      {message_for(R"({"cmd":")" + std::string(shell::MAX_COMMAND_NAME_BYTES + 1, 'n') + "\"}"),
       MessageError::bad_command_name},
      // Size: the limit itself passes the size check, one byte more does not.
      {message_for(R"({"cmd":"a"})") + at_limit_padding + "x", MessageError::too_large},
      {message_for(R"({"cmd":")" + std::string(shell::MAX_MESSAGE_BYTES, 'n') + "\"}"), MessageError::too_large},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.text));
    const auto decoded = shell::decode_channel_message(c.text);
    // If a message is wrongly accepted, the command that was read from it is shown.
    ASSERT_TRUE(std::holds_alternative<MessageError>(decoded)) << std::get<shell::ChannelMessage>(decoded).command;
    EXPECT_EQ(std::get<MessageError>(decoded), c.error);
  }
  const std::string at_limit = message_for(R"({"cmd":"a"})") + at_limit_padding;
  // Guards the padding arithmetic; without it the limit could move and this test would still pass
  // on a shorter message.
  ASSERT_EQ(at_limit.size(), shell::MAX_MESSAGE_BYTES);
  // The same text with one more byte is refused above, so the two cases together fix the limit
  // exactly.
  EXPECT_TRUE(std::holds_alternative<shell::ChannelMessage>(shell::decode_channel_message(at_limit)));
}

TEST(ChannelAnswer, RefusesEveryRequestWithTheFixedMessages) {
  const shell::GrantTable nothing;
  struct Case {
    std::string command;
    std::string answer;
  };
  // The prefix `plugin:` decides which answer is given. It is case-sensitive and must stand at the
  // very start, so `Plugin:app|name` and the name with a leading blank are merely not found. The
  // name is echoed unchanged, which explains the two blanks in that last answer.
  const std::vector<Case> cases = {
      {"plugin:link-handoff|open", "Command plugin:link-handoff|open not allowed by ACL"},
      {"plugin:app|name", "Command plugin:app|name not allowed by ACL"},
      {"plugin:window|close", "Command plugin:window|close not allowed by ACL"},
      {"plugin:", "Command plugin: not allowed by ACL"},
      {"plugin:grüße|😀", "Command plugin:grüße|😀 not allowed by ACL"},
      {"open", "Command open not found"},
      {"Plugin:app|name", "Command Plugin:app|name not found"},
      {" plugin:app|name", "Command  plugin:app|name not found"},
      {"plugin", "Command plugin not found"},
  };
  // The page makes no difference while nothing is granted, and even an empty address is a valid
  // string for the decoder.
  for (const std::string_view page : {"https://brisvelde.nl/", "brisvelde-asset://app/index.html", ""}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(page) + " " + c.command);
      // The command goes in unescaped, so a name with a quote or backslash added to the table
      // would break the JSON.
      const std::string message =
          R"({"url":")" + std::string(page) + R"(","request":{"cmd":")" + c.command + R"(","args":{}}})";
      EXPECT_EQ(shell::answer_message(message, "main", nothing).message, c.answer);
    }
  }
}

TEST(ChannelAnswer, AnswersAnUndecodableMessageWithTheInvalidRequestMessage) {
  const shell::GrantTable nothing;
  // Bad JSON and a wrong shape share one fixed answer, so the page does not learn which of the two
  // it was.
  for (const std::string_view text : {"", "{", R"({"url":"u","request":{"cmd":7}})", R"({"url":"u"})"}) {
    EXPECT_EQ(shell::answer_message(text, "main", nothing).message, shell::INVALID_REQUEST_MESSAGE) << text;
  }
}

TEST(ChannelAnswer, AGrantedFacilityCommandStillFindsNothingToRun) {
  shell::GrantTable table;
  // The grant is filed under the full command name and ties together window, web view and remote
  // origin; the two sources below differ only in their page address.
  table.allow_list["plugin:link-handoff|open"].push_back(
      {.windows = {"main"}, .web_views = {"main"}, .origin = shell::RemoteOrigin{{"https://brisvelde.nl"}}});
  const shell::RequestSource home{"main", "main", "https://brisvelde.nl/"};
  // The changed message shows that the grant matched: the request gets past the access check and
  // then fails because no handler exists for it.
  EXPECT_EQ(shell::refuse_command("plugin:link-handoff|open", home, table).message,
            "Command plugin:link-handoff|open not found");
  // Where the grant does not hold, the refusal is the usual one.
  const shell::RequestSource elsewhere{"main", "main", "https://elders.nl/"};
  EXPECT_EQ(shell::refuse_command("plugin:link-handoff|open", elsewhere, table).message,
            "Command plugin:link-handoff|open not allowed by ACL");
}

}  // namespace
