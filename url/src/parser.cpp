/*
 * Drives the URL state machine and holds the states from the scheme up to the port. run() calls
 * step() for the current byte and then advances, so a state that wants its successor to see the
 * same byte moves m_pointer back by one first. Text collects in m_buffer until a delimiter shows
 * what it was, and a state empties the buffer before another one uses it. Results build up in
 * m_url, with parts taken from m_base when the input is relative.
 */
#include "parser.hpp"

#include <utility>

#include "ascii.hpp"
#include "path.hpp"
#include "percent_encoding.hpp"
#include "scheme.hpp"
#include "url/host.hpp"

namespace url::detail {

Parser::Parser(std::string input, const Url* base) : m_input(std::move(input)), m_base(base) {}

std::string_view Parser::remaining() const {
  auto next = static_cast<std::size_t>(m_pointer + 1);
  return next >= m_input.size() ? std::string_view{} : std::string_view(m_input).substr(next);
}

std::string_view Parser::rest() const {
  return at_eof() ? std::string_view{}
                  : std::string_view(m_input).substr(static_cast<std::size_t>(m_pointer));
}

void Parser::copy_base_authority() {
  m_url.username = m_base->username;
  m_url.password = m_base->password;
  m_url.host = m_base->host;
  m_url.port = m_base->port;
}

// The scheme and m_special must change together, since the states use the flag to decide whether
// '\\' acts as a slash and whether an empty host is allowed.
void Parser::set_scheme(std::string scheme) {
  m_url.scheme = std::move(scheme);
  m_special = is_special_scheme(m_url.scheme);
}

std::optional<Url> Parser::run() {
  while (true) {
    if (!step()) return std::nullopt;
    // The end of input is a step of its own, so that states can finish what they have buffered. A
    // state that steps back there keeps the loop going, and the next state sees the end too.
    if (at_eof()) break;
    ++m_pointer;
  }
  return std::move(m_url);
}

bool Parser::step() {
  switch (m_state) {
    case State::scheme_start: return scheme_start();
    case State::scheme: return scheme();
    case State::no_scheme: return no_scheme();
    case State::special_relative_or_authority: return special_relative_or_authority();
    case State::path_or_authority: return path_or_authority();
    case State::relative: return relative();
    case State::relative_slash: return relative_slash();
    case State::special_authority_slashes: return special_authority_slashes();
    case State::special_authority_ignore_slashes: return special_authority_ignore_slashes();
    case State::authority: return authority();
    case State::host: return host();
    case State::port: return port();
    case State::file: return file();
    case State::file_slash: return file_slash();
    case State::file_host: return file_host();
    case State::path_start: return path_start();
    case State::path: return path();
    case State::opaque_path: return opaque_path();
    case State::query: return query();
    case State::fragment: return fragment();
  }
  return false;
}

bool Parser::scheme_start() {
  if (!at_eof() && is_ascii_alpha(c())) {
    m_buffer += to_ascii_lower(c());
    m_state = State::scheme;
  } else {
    m_state = State::no_scheme;
    // Cancels the advance in run(). On empty input this makes the pointer -1, which is why it is
    // signed.
    --m_pointer;
  }
  return true;
}

bool Parser::scheme() {
  char ch = c();
  if (!at_eof() && (is_ascii_alphanumeric(ch) || ch == '+' || ch == '-' || ch == '.')) {
    m_buffer += to_ascii_lower(ch);
    return true;
  }
  if (!at_eof() && ch == ':') {
    set_scheme(std::exchange(m_buffer, {}));
    if (m_url.scheme == "file") {
      m_state = State::file;
    } else if (m_special && m_base != nullptr && m_base->scheme == m_url.scheme) {
      m_state = State::special_relative_or_authority;
    } else if (m_special) {
      m_state = State::special_authority_slashes;
    } else if (remaining().starts_with('/')) {
      m_state = State::path_or_authority;
      // Skips the slash that was just looked at, so the next state starts on the byte after it.
      ++m_pointer;
    } else {
      m_url.opaque_path.emplace();
      m_state = State::opaque_path;
    }
    return true;
  }
  // Not a scheme after all: read the whole input again as a relative URL.
  m_buffer.clear();
  m_state = State::no_scheme;
  // The advance in run() brings this to 0, the first byte.
  m_pointer = -1;
  return true;
}

bool Parser::no_scheme() {
  const bool fragment_only = !at_eof() && c() == '#';
  // Without a base a relative input has nothing to resolve against. A base with an opaque path has
  // no segments to resolve against either, so it accepts only an input that starts with '#'.
  if (m_base == nullptr || (m_base->opaque_path && !fragment_only)) return false;
  if (m_base->opaque_path) {
    set_scheme(m_base->scheme);
    m_url.opaque_path = m_base->opaque_path;
    m_url.query = m_base->query;
    m_url.fragment.emplace();
    m_state = State::fragment;
  } else if (!base_is_file()) {
    m_state = State::relative;
    --m_pointer;
  } else {
    m_state = State::file;
    --m_pointer;
  }
  return true;
}

bool Parser::special_relative_or_authority() {
  if (!at_eof() && c() == '/' && remaining().starts_with('/')) {
    m_state = State::special_authority_ignore_slashes;
    ++m_pointer;
  } else {
    m_state = State::relative;
    --m_pointer;
  }
  return true;
}

bool Parser::path_or_authority() {
  if (!at_eof() && c() == '/') {
    m_state = State::authority;
  } else {
    m_state = State::path;
    --m_pointer;
  }
  return true;
}

bool Parser::relative() {
  // Must come before the slash test below, which depends on m_special.
  set_scheme(m_base->scheme);
  if (!at_eof() && is_slash_or_special_backslash(c())) {
    m_state = State::relative_slash;
    return true;
  }
  copy_base_authority();
  m_url.path = m_base->path;
  m_url.query = m_base->query;
  // An empty input ends here with the base's path and query but not its fragment.
  if (at_eof()) return true;
  if (c() == '?') {
    m_url.query.emplace();
    m_state = State::query;
  } else if (c() == '#') {
    m_url.fragment.emplace();
    m_state = State::fragment;
  } else {
    // The input brings its own path, so the base's query no longer applies.
    m_url.query.reset();
    shorten_path(m_url);
    m_state = State::path;
    --m_pointer;
  }
  return true;
}

bool Parser::relative_slash() {
  if (!at_eof() && is_slash_or_special_backslash(c())) {
    // A second slash means the input names its own authority, as in "//host/x"; with a single
    // slash the base's authority is kept.
    m_state = m_special ? State::special_authority_ignore_slashes : State::authority;
  } else {
    copy_base_authority();
    m_state = State::path;
    --m_pointer;
  }
  return true;
}

bool Parser::special_authority_slashes() {
  if (!at_eof() && c() == '/' && remaining().starts_with('/')) {
    ++m_pointer;
  } else {
    // Missing slashes are tolerated: in "https:example.com" the 'e' is handed on unread.
    --m_pointer;
  }
  m_state = State::special_authority_ignore_slashes;
  return true;
}

bool Parser::special_authority_ignore_slashes() {
  if (at_eof() || (c() != '/' && c() != '\\')) {
    m_state = State::authority;
    --m_pointer;
  }
  return true;
}

// Whether the text is credentials or a host is known only at the '@' or at the end of the
// authority, so it is buffered until then.
bool Parser::authority() {
  char ch = c();
  if (!at_eof() && ch == '@') {
    // An earlier '@' turns out to belong to the credentials. For "a@b@host" the first '@' stores
    // "a", and the second finds "b" and stores "%40b", so the host starts after the last '@'.
    if (m_at_sign_seen) m_buffer.insert(0, "%40");
    m_at_sign_seen = true;
    for (char b : m_buffer) {
      // Only the first colon separates the name from the password; later ones are part of the
      // password. The flag is a member because the credentials may arrive in several rounds.
      if (b == ':' && !m_password_token_seen) {
        m_password_token_seen = true;
        continue;
      }
      append_encoded(m_password_token_seen ? m_url.password : m_url.username, b, EncodeSet::userinfo);
    }
    m_buffer.clear();
    return true;
  }
  if (at_eof() || ch == '/' || ch == '?' || ch == '#' || (m_special && ch == '\\')) {
    if (m_at_sign_seen && m_buffer.empty()) return false;
    // Goes back to read the buffered bytes again as the host. The extra 1 offsets the advance in
    // run(): with 6 bytes buffered and the delimiter at 14, the pointer becomes 7 and the host
    // state starts at 8. This relies on the buffer holding only unchanged input here.
    m_pointer -= static_cast<std::ptrdiff_t>(m_buffer.size()) + 1;
    m_buffer.clear();
    m_state = State::host;
    return true;
  }
  m_buffer += ch;
  return true;
}

bool Parser::host() {
  char ch = c();
  // A colon inside brackets belongs to an IPv6 address and does not start a port.
  if (!at_eof() && ch == ':' && !m_inside_brackets) {
    if (m_buffer.empty()) return false;
    auto parsed = parse_host(m_buffer, m_special);
    if (!parsed) return false;
    m_url.host = std::move(parsed);
    m_buffer.clear();
    m_state = State::port;
    return true;
  }
  if (at_eof() || ch == '/' || ch == '?' || ch == '#' || (m_special && ch == '\\')) {
    --m_pointer;
    if (m_special && m_buffer.empty()) return false;
    auto parsed = parse_host(m_buffer, m_special);
    if (!parsed) return false;
    m_url.host = std::move(parsed);
    m_buffer.clear();
    m_state = State::path_start;
    return true;
  }
  if (ch == '[') m_inside_brackets = true;
  if (ch == ']') m_inside_brackets = false;
  m_buffer += ch;
  return true;
}

bool Parser::port() {
  char ch = c();
  if (!at_eof() && is_ascii_digit(ch)) {
    m_buffer += ch;
    return true;
  }
  if (at_eof() || ch == '/' || ch == '?' || ch == '#' || (m_special && ch == '\\')) {
    // A colon with no digits after it is accepted and leaves the port unset.
    if (!m_buffer.empty()) {
      std::uint32_t value = 0;
      for (char digit : m_buffer) {
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
        // Testing after each digit bounds the value, so a long digit string cannot wrap round into
        // the valid range.
        if (value > 65535) return false;
      }
      auto number = static_cast<std::uint16_t>(value);
      if (default_port(m_url.scheme) == number) {
        m_url.port.reset();
      } else {
        m_url.port = number;
      }
      m_buffer.clear();
    }
    m_state = State::path_start;
    --m_pointer;
    return true;
  }
  // Any other byte makes the port invalid, as in "80a".
  return false;
}

}  // namespace url::detail
