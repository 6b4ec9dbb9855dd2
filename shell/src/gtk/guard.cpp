// What the callback guard does with an exception it caught: it names it in
// a warning of the shell's log domain.
#include "toolkit/guard.hpp"

#include <glib.h>

#include <exception>

namespace shell {

const char* caught_text() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an exception of unknown type";
  }
}

void warn_caught(std::string_view where) noexcept {
  g_warning("%.*s failed and gave its safe answer: %s", static_cast<int>(where.size()), where.data(), caught_text());
}

}  // namespace shell
