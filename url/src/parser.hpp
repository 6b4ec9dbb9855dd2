// The basic URL parser's state machine. One Parser runs once over one input;
// each state is a member function that reads the code point at `pointer`.
// The input is valid UTF-8 and every test the states make is on ASCII, so a
// byte stands in for a code point throughout.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "url/url.hpp"

namespace url::detail {

enum class State : unsigned char {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

class Parser {
 public:
  // `input` has been trimmed, stripped of tabs and newlines, and made valid UTF-8.
  Parser(std::string input, const Url* base);

  std::optional<Url> run();

 private:
  // Each returns false when the input is not a valid URL.
  bool scheme_start();
  bool scheme();
  bool no_scheme();
  bool special_relative_or_authority();
  bool path_or_authority();
  bool relative();
  bool relative_slash();
  bool special_authority_slashes();
  bool special_authority_ignore_slashes();
  bool authority();
  bool host();
  bool port();
  bool file();
  bool file_slash();
  bool file_host();
  bool path_start();
  bool path();
  bool opaque_path();
  bool query();
  bool fragment();

  bool step();

  bool at_eof() const { return m_pointer >= static_cast<std::ptrdiff_t>(m_input.size()); }
  // The current code point; '\0' at the end, so always check at_eof() before
  // treating '\0' as input.
  char c() const { return at_eof() ? '\0' : m_input[static_cast<std::size_t>(m_pointer)]; }
  // What follows the current code point.
  std::string_view remaining() const;
  // The input from the current code point on.
  std::string_view rest() const;
  void set_scheme(std::string scheme);
  void copy_base_authority();
  bool base_is_file() const { return m_base != nullptr && m_base->scheme == "file"; }
  bool is_slash_or_special_backslash(char ch) const { return ch == '/' || (m_special && ch == '\\'); }

  std::string m_input;
  const Url* m_base;
  Url m_url;
  State m_state = State::scheme_start;
  std::string m_buffer;
  bool m_special = false;
  bool m_at_sign_seen = false;
  bool m_inside_brackets = false;
  bool m_password_token_seen = false;
  std::ptrdiff_t m_pointer = 0;
};

}  // namespace url::detail
