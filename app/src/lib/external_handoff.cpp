#include "external_handoff.hpp"

#include "address_policy.hpp"
#include "shell/default_handler.hpp"
#include "shell/log.hpp"

namespace brisvelde {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void open_externally(std::string_view url_text) noexcept {
  if (url_text.empty() || !is_ascii_letter(url_text.front())) return;
  shell::open_with_default_handler(url_text, HANDOFF_DEADLINE);
}

void hand_off(const url::Url& u) noexcept {
  try {
    if (!may_hand_off(u)) {
      // The log names the scheme and host only: never what the user visited.
      shell::log_notice("not handed to the desktop: " + shell::address_for_log(u) +
                        " is no web, mail or telephone address");
      return;
    }
    open_externally(url::href(u));
  } catch (...) {
    shell::log_warning("hand-off failed: the address could not be written out");
  }
}

}  // namespace brisvelde
