// The states after the authority: path, opaque path, query and fragment.
#include <utility>

#include "parser.hpp"
#include "path.hpp"
#include "percent_encoding.hpp"

namespace url::detail {

bool Parser::path_start() {
  char ch = c();
  if (m_special) {
    m_state = State::path;
    if (at_eof() || (ch != '/' && ch != '\\')) --m_pointer;
  } else if (!at_eof() && ch == '?') {
    m_url.query.emplace();
    m_state = State::query;
  } else if (!at_eof() && ch == '#') {
    m_url.fragment.emplace();
    m_state = State::fragment;
  } else if (!at_eof()) {
    m_state = State::path;
    if (ch != '/') --m_pointer;
  }
  return true;
}

// Collects one segment in m_buffer, then commits it at a slash, "?", "#" or the end of input.
bool Parser::path() {
  const bool eof = at_eof();
  const char ch = c();
  const bool slash = !eof && is_slash_or_special_backslash(ch);
  if (!eof && !slash && ch != '?' && ch != '#') {
    // "%" is not in the path set, so escapes already in the input stay as written and "%2e" can
    // still match the dot segment checks below.
    append_encoded(m_buffer, ch, EncodeSet::path);
    return true;
  }
  if (is_double_dot_segment(m_buffer)) {
    shorten_path(m_url);
    // A final ".." leaves a trailing slash: "/a/b/.." shortens to "a", then gains an empty segment
    // and reads "/a/".
    if (!slash) m_url.path.emplace_back();
  } else if (is_single_dot_segment(m_buffer)) {
    if (!slash) m_url.path.emplace_back();
  } else {
    if (m_url.scheme == "file" && m_url.path.empty() && is_windows_drive_letter(m_buffer)) {
      // Rewriting "C|" to "C:" is what lets shorten_path recognize the drive and keep it.
      m_buffer[1] = ':';
    }
    m_url.path.push_back(std::move(m_buffer));
  }
  // Dot segments are still in the buffer here, and a moved-from string has unspecified contents.
  m_buffer.clear();
  if (!eof && ch == '?') {
    m_url.query.emplace();
    m_state = State::query;
  } else if (!eof && ch == '#') {
    m_url.fragment.emplace();
    m_state = State::fragment;
  }
  return true;
}

bool Parser::opaque_path() {
  if (at_eof()) return true;
  char ch = c();
  if (ch == '?') {
    m_url.query.emplace();
    m_state = State::query;
  } else if (ch == '#') {
    m_url.fragment.emplace();
    m_state = State::fragment;
  } else if (ch == ' ') {
    // A space right before the query or fragment is encoded, so that the
    // path cannot end in a space once those are gone.
    auto next = remaining();
    bool before_query_or_fragment = next.starts_with('?') || next.starts_with('#');
    *m_url.opaque_path += before_query_or_fragment ? "%20" : " ";
  } else {
    append_encoded(*m_url.opaque_path, ch, EncodeSet::c0_control);
  }
  return true;
}

bool Parser::query() {
  if (at_eof()) return true;
  char ch = c();
  if (ch == '#') {
    m_url.fragment.emplace();
    m_state = State::fragment;
    return true;
  }
  // Only the special set holds the apostrophe, so it becomes "%27" in an http query but stays as
  // is for other schemes.
  append_encoded(*m_url.query, ch, m_special ? EncodeSet::special_query : EncodeSet::query);
  return true;
}

bool Parser::fragment() {
  // "#" is not in the fragment set, so a second one is kept literally.
  if (!at_eof()) append_encoded(*m_url.fragment, c(), EncodeSet::fragment);
  return true;
}

}  // namespace url::detail
