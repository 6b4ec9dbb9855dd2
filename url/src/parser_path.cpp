// The states after the authority: path, opaque path, query and fragment.
#include <utility>

#include "parser.hpp"
#include "path.hpp"
#include "percent_encoding.hpp"

namespace url::detail {

bool Parser::path_start() {
  char ch = c();
  if (special_) {
    state_ = State::path;
    if (at_eof() || (ch != '/' && ch != '\\')) --pointer_;
  } else if (!at_eof() && ch == '?') {
    url_.query.emplace();
    state_ = State::query;
  } else if (!at_eof() && ch == '#') {
    url_.fragment.emplace();
    state_ = State::fragment;
  } else if (!at_eof()) {
    state_ = State::path;
    if (ch != '/') --pointer_;
  }
  return true;
}

bool Parser::path() {
  const bool eof = at_eof();
  const char ch = c();
  const bool slash = !eof && is_slash_or_special_backslash(ch);
  if (!eof && !slash && ch != '?' && ch != '#') {
    append_encoded(buffer_, ch, EncodeSet::path);
    return true;
  }
  if (is_double_dot_segment(buffer_)) {
    shorten_path(url_);
    if (!slash) url_.path.emplace_back();
  } else if (is_single_dot_segment(buffer_)) {
    if (!slash) url_.path.emplace_back();
  } else {
    if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer_)) {
      buffer_[1] = ':';
    }
    url_.path.push_back(std::move(buffer_));
  }
  buffer_.clear();
  if (!eof && ch == '?') {
    url_.query.emplace();
    state_ = State::query;
  } else if (!eof && ch == '#') {
    url_.fragment.emplace();
    state_ = State::fragment;
  }
  return true;
}

bool Parser::opaque_path() {
  if (at_eof()) return true;
  char ch = c();
  if (ch == '?') {
    url_.query.emplace();
    state_ = State::query;
  } else if (ch == '#') {
    url_.fragment.emplace();
    state_ = State::fragment;
  } else if (ch == ' ') {
    // A space right before the query or fragment is encoded, so that the
    // path cannot end in a space once those are gone.
    auto next = remaining();
    bool before_query_or_fragment = next.starts_with('?') || next.starts_with('#');
    *url_.opaque_path += before_query_or_fragment ? "%20" : " ";
  } else {
    append_encoded(*url_.opaque_path, ch, EncodeSet::c0_control);
  }
  return true;
}

bool Parser::query() {
  if (at_eof()) return true;
  char ch = c();
  if (ch == '#') {
    url_.fragment.emplace();
    state_ = State::fragment;
    return true;
  }
  append_encoded(*url_.query, ch, special_ ? EncodeSet::special_query : EncodeSet::query);
  return true;
}

bool Parser::fragment() {
  if (!at_eof()) append_encoded(*url_.fragment, c(), EncodeSet::fragment);
  return true;
}

}  // namespace url::detail
