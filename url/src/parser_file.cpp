// The states for "file" URLs, with their Windows drive letter rules.
#include "parser.hpp"
#include "path.hpp"
#include "url/host.hpp"

#include <utility>

namespace url::detail {

bool Parser::file() {
  set_scheme("file");
  url_.host = Host{};
  if (!at_eof() && (c() == '/' || c() == '\\')) {
    state_ = State::file_slash;
    return true;
  }
  if (base_is_file()) {
    url_.host = base_->host;
    url_.path = base_->path;
    url_.query = base_->query;
    if (at_eof()) return true;
    if (c() == '?') {
      url_.query.emplace();
      state_ = State::query;
    } else if (c() == '#') {
      url_.fragment.emplace();
      state_ = State::fragment;
    } else {
      url_.query.reset();
      if (starts_with_windows_drive_letter(rest())) {
        url_.path.clear();
      } else {
        shorten_path(url_);
      }
      state_ = State::path;
      --pointer_;
    }
    return true;
  }
  state_ = State::path;
  --pointer_;
  return true;
}

bool Parser::file_slash() {
  if (!at_eof() && (c() == '/' || c() == '\\')) {
    state_ = State::file_host;
    return true;
  }
  if (base_is_file()) {
    url_.host = base_->host;
    if (!starts_with_windows_drive_letter(rest()) && !base_->path.empty() &&
        is_normalized_windows_drive_letter(base_->path[0])) {
      url_.path.push_back(base_->path[0]);
    }
  }
  state_ = State::path;
  --pointer_;
  return true;
}

bool Parser::file_host() {
  char ch = c();
  if (!at_eof() && ch != '/' && ch != '\\' && ch != '?' && ch != '#') {
    buffer_ += ch;
    return true;
  }
  --pointer_;
  if (is_windows_drive_letter(buffer_)) {
    // "file://C|/" names a drive, not a host: the path state takes the
    // buffer as the first segment.
    state_ = State::path;
    return true;
  }
  if (buffer_.empty()) {
    url_.host = Host{};
  } else {
    auto parsed = parse_host(buffer_, true);
    if (!parsed) return false;
    if (parsed->text == "localhost") parsed = Host{};
    url_.host = std::move(parsed);
    buffer_.clear();
  }
  state_ = State::path_start;
  return true;
}

}  // namespace url::detail
