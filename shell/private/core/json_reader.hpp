// A strict JSON reader (RFC 8259) for text that pages hand to the shell, and
// the one JSON reader of the project (the tests read their data with it).
// Anything it is unsure of is refused: invalid UTF-8, lone surrogates (unless
// asked otherwise), duplicate member names, nesting deeper than asked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell::json {

struct Member;

struct Value {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  std::string text;             // a string's contents, UTF-8; a number's digits as written
  std::vector<Value> items;     // an array's elements
  std::vector<Member> members;  // an object's members, in document order

  [[nodiscard]] const Value* find(std::string_view name) const noexcept;
};

struct Member {
  std::string name;
  Value value;
};

// The value `text` holds, or nothing when it is not exactly one JSON value
// (surrounding whitespace allowed) nested at most `max_depth` deep.
[[nodiscard]] std::optional<Value> parse(std::string_view text, std::size_t max_depth);

enum class LoneSurrogates {
  refuse,       // the document is refused: what pages send
  replace,      // each becomes U+FFFD, as a script engine does when it hands a string on
};

struct ReadOptions {
  std::size_t max_depth = 32;
  LoneSurrogates lone_surrogates = LoneSurrogates::refuse;
};

[[nodiscard]] std::optional<Value> parse(std::string_view text, const ReadOptions& options);

}  // namespace shell::json
