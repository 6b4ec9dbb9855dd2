// The states for "file" URLs, with their Windows drive letter rules.
#include "parser.hpp"
#include "path.hpp"
#include "url/host.hpp"

#include <utility>

namespace url::detail {

// Resolves input after "file:" against the base, or starts an empty path if the base is not a file
// URL.
bool Parser::file() {
  set_scheme("file");
  m_url.host = Host{};
  if (!at_eof() && (c() == '/' || c() == '\\')) {
    m_state = State::file_slash;
    return true;
  }
  if (base_is_file()) {
    m_url.host = m_base->host;
    m_url.path = m_base->path;
    m_url.query = m_base->query;
    if (at_eof()) return true;
    if (c() == '?') {
      m_url.query.emplace();
      m_state = State::query;
    } else if (c() == '#') {
      m_url.fragment.emplace();
      m_state = State::fragment;
    } else {
      m_url.query.reset();
      if (starts_with_windows_drive_letter(rest())) {
        m_url.path.clear();
      } else {
        shorten_path(m_url);
      }
      m_state = State::path;
      // Stepping back lets the path state see this same character, which belongs to the first
      // segment.
      --m_pointer;
    }
    return true;
  }
  m_state = State::path;
  --m_pointer;
  return true;
}

bool Parser::file_slash() {
  if (!at_eof() && (c() == '/' || c() == '\\')) {
    m_state = State::file_host;
    return true;
  }
  if (base_is_file()) {
    m_url.host = m_base->host;
    if (!starts_with_windows_drive_letter(rest()) && !m_base->path.empty() &&
        is_normalized_windows_drive_letter(m_base->path[0])) {
      m_url.path.push_back(m_base->path[0]);
    }
  }
  m_state = State::path;
  --m_pointer;
  return true;
}

bool Parser::file_host() {
  char ch = c();
  if (!at_eof() && ch != '/' && ch != '\\' && ch != '?' && ch != '#') {
    m_buffer += ch;
    return true;
  }
  --m_pointer;
  if (is_windows_drive_letter(m_buffer)) {
    // "file://C|/" names a drive, not a host: the path state takes the
    // buffer as the first segment.
    m_state = State::path;
    return true;
  }
  if (m_buffer.empty()) {
    m_url.host = Host{};
  } else {
    auto parsed = parse_host(m_buffer, true);
    if (!parsed) return false;
    if (parsed->text == "localhost") parsed = Host{};
    m_url.host = std::move(parsed);
    // The path state collects into this buffer too, so a leftover host would run into the first
    // segment.
    m_buffer.clear();
  }
  m_state = State::path_start;
  return true;
}

}  // namespace url::detail
