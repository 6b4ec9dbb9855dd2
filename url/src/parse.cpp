/*
 * Cleans up raw address text and runs a one-shot Parser over it, passing on its result or failure.
 */
#include <algorithm>
#include <string>

#include "ascii.hpp"
#include "parser.hpp"
#include "url/url.hpp"
#include "utf8.hpp"

namespace url {

namespace {

std::string_view trim_c0_control_or_space(std::string_view input) {
  while (!input.empty() && detail::is_c0_control_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && detail::is_c0_control_or_space(input.back())) input.remove_suffix(1);
  return input;
}

}  // namespace

std::optional<Url> parse(std::string_view input, const Url* base) {
  std::string prepared = detail::to_valid_utf8(trim_c0_control_or_space(input));
  // The trim has already taken tabs and newlines off both ends, so this joins text split in the
  // middle: "exa\nmple" becomes "example".
  std::erase_if(prepared, detail::is_ascii_tab_or_newline);
  return detail::Parser(std::move(prepared), base).run();
}

}  // namespace url
