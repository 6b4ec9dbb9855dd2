// The one error type of the shell's fallible operations. An operation that
// can fail answers `Result<T>`: its value, or an Error saying what failed in
// words fit for a failure report.
#pragma once

#include <expected>
#include <string>
#include <utility>

namespace shell {

struct Error {
  Error(std::string text) : message(std::move(text)) {}  // NOLINT: a text converts implicitly
  Error(const char* text) : message(text) {}             // NOLINT: a text converts implicitly
  std::string message;
};

template <typename T>
using Result = std::expected<T, Error>;

}  // namespace shell
