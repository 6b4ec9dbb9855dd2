// The JSON reader's option for lone surrogates: pages' messages refuse them,
// test data reads them as U+FFFD, and a proper pair is one character either way.
#include <gtest/gtest.h>

#include <string>

#include "core/json_reader.hpp"

namespace {

using shell::json::LoneSurrogates;
using shell::json::ReadOptions;

std::optional<std::string> read_string(const std::string& json, LoneSurrogates mode) {
  auto value = shell::json::parse(json, ReadOptions{.max_depth = 4, .lone_surrogates = mode});
  if (!value || value->kind != shell::json::Value::Kind::string) return std::nullopt;
  return value->text;
}

TEST(JsonReaderSurrogates, LoneOnesAreRefusedOrReplacedAsAsked) {
  struct Case {
    const char* json;
    const char* replaced;  // UTF-8
  };
  const Case cases[] = {
      {R"("\ud800")", "\xEF\xBF\xBD"},
      {R"("\udc00")", "\xEF\xBF\xBD"},
      {R"("a\ud800b")", "a\xEF\xBF\xBD" "b"},
      {R"("\ud800\ud800")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {R"("\ud800\n")", "\xEF\xBF\xBD\n"},
      {R"("\udc00\ud800")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_string(c.json, LoneSurrogates::refuse), std::nullopt) << c.json;
    EXPECT_EQ(read_string(c.json, LoneSurrogates::replace), std::string(c.replaced)) << c.json;
  }
}

TEST(JsonReaderSurrogates, APairIsOneCharacterInBothModes) {
  for (LoneSurrogates mode : {LoneSurrogates::refuse, LoneSurrogates::replace}) {
    EXPECT_EQ(read_string(R"("\ud83d\ude00")", mode), std::string("\xF0\x9F\x98\x80"));
  }
}

TEST(JsonReaderSurrogates, TheDefaultIsTheStrictOne) {
  EXPECT_FALSE(shell::json::parse(R"("\ud800")", 4));
  EXPECT_TRUE(shell::json::parse(R"("\u00e9")", 4));
}

}  // namespace
