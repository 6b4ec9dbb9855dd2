#include "external_handoff.hpp"

#include "address_policy.hpp"
#include "shell/default_handler.hpp"

namespace brisvelde {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void open_externally(std::string_view url_text) noexcept {
  if (url_text.empty() || !is_ascii_letter(url_text.front())) return;
  shell::open_with_default_handler(url_text, HANDOFF_DEADLINE);
}

void hand_off(const url::Url& u) noexcept {
  if (!may_hand_off(u)) return;
  try {
    open_externally(url::href(u));
  } catch (...) {
    // The address could not be written out: nothing to hand over.
  }
}

}  // namespace brisvelde
