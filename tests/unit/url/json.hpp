// Just enough JSON to read the conformance data: strings become UTF-8, with
// unpaired surrogates replaced by U+FFFD as a script engine does when it
// hands a string to the URL parser.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace json {

struct Value {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Value> items;
  std::vector<std::pair<std::string, Value>> members;

  // The member called `key`, or nullptr.
  const Value* find(std::string_view key) const;
};

std::optional<Value> parse(std::string_view text);

}  // namespace json
