// G_LOG_DOMAIN is "brisvelde" for the whole toolkit library (its CMake
// target says so), so the macros below and every g_warning of the library
// log in the app's own domain.
#include "shell/log.hpp"

#include <glib.h>

#include <string>


static_assert(std::string_view(G_LOG_DOMAIN) == shell::LOG_DOMAIN);

namespace shell {

void log_notice(std::string_view text) noexcept {
  g_message("%.*s", static_cast<int>(text.size()), text.data());
}

void log_warning(std::string_view text) noexcept {
  g_warning("%.*s", static_cast<int>(text.size()), text.data());
}

std::string address_for_log(const url::Url& address) {
  // No user name, password, port, path, query or fragment: only what says
  // which kind of place the address pointed to.
  if (!address.host || address.host->text.empty()) return address.scheme + ":";
  return address.scheme + "://" + url::hostname(address);
}

}  // namespace shell
