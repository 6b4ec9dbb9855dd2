// The one way C code calls into the shell. GLib, GTK and WebKit call the
// shell's handlers from C, where an exception must never arrive; every
// handler runs its body through `guarded`, which catches whatever the body
// (and the application's hooks inside it) throws, logs it as a warning in
// the shell's log domain with the handler's name, and answers the handler's
// safe default instead.
#pragma once

#include <string_view>
#include <utility>

namespace shell {

// Logs the exception being handled, naming `where`. Call only inside a catch.
void warn_caught(std::string_view where) noexcept;

// The text of the exception being handled. Call only inside a catch.
[[nodiscard]] const char* caught_text() noexcept;

template <typename T, typename Body>
[[nodiscard]] T guarded(std::string_view where, T safe_default, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    warn_caught(where);
  }
  return safe_default;
}

template <typename Body>
void guarded(std::string_view where, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
    warn_caught(where);
  }
}

}  // namespace shell
