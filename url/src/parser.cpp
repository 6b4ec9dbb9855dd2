#include "parser.hpp"

#include <utility>

#include "ascii.hpp"
#include "path.hpp"
#include "percent_encoding.hpp"
#include "scheme.hpp"
#include "url/host.hpp"

namespace url::detail {

Parser::Parser(std::string input, const Url* base) : input_(std::move(input)), base_(base) {}

std::string_view Parser::remaining() const {
  auto next = static_cast<std::size_t>(pointer_ + 1);
  return next >= input_.size() ? std::string_view{} : std::string_view(input_).substr(next);
}

std::string_view Parser::rest() const {
  return at_eof() ? std::string_view{}
                  : std::string_view(input_).substr(static_cast<std::size_t>(pointer_));
}

void Parser::copy_base_authority() {
  url_.username = base_->username;
  url_.password = base_->password;
  url_.host = base_->host;
  url_.port = base_->port;
}

void Parser::set_scheme(std::string scheme) {
  url_.scheme = std::move(scheme);
  special_ = is_special_scheme(url_.scheme);
}

std::optional<Url> Parser::run() {
  while (true) {
    if (!step()) return std::nullopt;
    if (at_eof()) break;
    ++pointer_;
  }
  return std::move(url_);
}

bool Parser::step() {
  switch (state_) {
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
    buffer_ += to_ascii_lower(c());
    state_ = State::scheme;
  } else {
    state_ = State::no_scheme;
    --pointer_;
  }
  return true;
}

bool Parser::scheme() {
  char ch = c();
  if (!at_eof() && (is_ascii_alphanumeric(ch) || ch == '+' || ch == '-' || ch == '.')) {
    buffer_ += to_ascii_lower(ch);
    return true;
  }
  if (!at_eof() && ch == ':') {
    set_scheme(std::exchange(buffer_, {}));
    if (url_.scheme == "file") {
      state_ = State::file;
    } else if (special_ && base_ != nullptr && base_->scheme == url_.scheme) {
      state_ = State::special_relative_or_authority;
    } else if (special_) {
      state_ = State::special_authority_slashes;
    } else if (remaining().starts_with('/')) {
      state_ = State::path_or_authority;
      ++pointer_;
    } else {
      url_.opaque_path.emplace();
      state_ = State::opaque_path;
    }
    return true;
  }
  // Not a scheme after all: read the whole input again as a relative URL.
  buffer_.clear();
  state_ = State::no_scheme;
  pointer_ = -1;
  return true;
}

bool Parser::no_scheme() {
  const bool fragment_only = !at_eof() && c() == '#';
  if (base_ == nullptr || (base_->opaque_path && !fragment_only)) return false;
  if (base_->opaque_path) {
    set_scheme(base_->scheme);
    url_.opaque_path = base_->opaque_path;
    url_.query = base_->query;
    url_.fragment.emplace();
    state_ = State::fragment;
  } else if (!base_is_file()) {
    state_ = State::relative;
    --pointer_;
  } else {
    state_ = State::file;
    --pointer_;
  }
  return true;
}

bool Parser::special_relative_or_authority() {
  if (!at_eof() && c() == '/' && remaining().starts_with('/')) {
    state_ = State::special_authority_ignore_slashes;
    ++pointer_;
  } else {
    state_ = State::relative;
    --pointer_;
  }
  return true;
}

bool Parser::path_or_authority() {
  if (!at_eof() && c() == '/') {
    state_ = State::authority;
  } else {
    state_ = State::path;
    --pointer_;
  }
  return true;
}

bool Parser::relative() {
  set_scheme(base_->scheme);
  if (!at_eof() && is_slash_or_special_backslash(c())) {
    state_ = State::relative_slash;
    return true;
  }
  copy_base_authority();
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
    shorten_path(url_);
    state_ = State::path;
    --pointer_;
  }
  return true;
}

bool Parser::relative_slash() {
  if (!at_eof() && is_slash_or_special_backslash(c())) {
    state_ = special_ ? State::special_authority_ignore_slashes : State::authority;
  } else {
    copy_base_authority();
    state_ = State::path;
    --pointer_;
  }
  return true;
}

bool Parser::special_authority_slashes() {
  if (!at_eof() && c() == '/' && remaining().starts_with('/')) {
    ++pointer_;
  } else {
    --pointer_;
  }
  state_ = State::special_authority_ignore_slashes;
  return true;
}

bool Parser::special_authority_ignore_slashes() {
  if (at_eof() || (c() != '/' && c() != '\\')) {
    state_ = State::authority;
    --pointer_;
  }
  return true;
}

bool Parser::authority() {
  char ch = c();
  if (!at_eof() && ch == '@') {
    if (at_sign_seen_) buffer_.insert(0, "%40");
    at_sign_seen_ = true;
    for (char b : buffer_) {
      if (b == ':' && !password_token_seen_) {
        password_token_seen_ = true;
        continue;
      }
      append_encoded(password_token_seen_ ? url_.password : url_.username, b, EncodeSet::userinfo);
    }
    buffer_.clear();
    return true;
  }
  if (at_eof() || ch == '/' || ch == '?' || ch == '#' || (special_ && ch == '\\')) {
    if (at_sign_seen_ && buffer_.empty()) return false;
    pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
    buffer_.clear();
    state_ = State::host;
    return true;
  }
  buffer_ += ch;
  return true;
}

bool Parser::host() {
  char ch = c();
  if (!at_eof() && ch == ':' && !inside_brackets_) {
    if (buffer_.empty()) return false;
    auto parsed = parse_host(buffer_, special_);
    if (!parsed) return false;
    url_.host = std::move(parsed);
    buffer_.clear();
    state_ = State::port;
    return true;
  }
  if (at_eof() || ch == '/' || ch == '?' || ch == '#' || (special_ && ch == '\\')) {
    --pointer_;
    if (special_ && buffer_.empty()) return false;
    auto parsed = parse_host(buffer_, special_);
    if (!parsed) return false;
    url_.host = std::move(parsed);
    buffer_.clear();
    state_ = State::path_start;
    return true;
  }
  if (ch == '[') inside_brackets_ = true;
  if (ch == ']') inside_brackets_ = false;
  buffer_ += ch;
  return true;
}

bool Parser::port() {
  char ch = c();
  if (!at_eof() && is_ascii_digit(ch)) {
    buffer_ += ch;
    return true;
  }
  if (at_eof() || ch == '/' || ch == '?' || ch == '#' || (special_ && ch == '\\')) {
    if (!buffer_.empty()) {
      std::uint32_t value = 0;
      for (char digit : buffer_) {
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
        if (value > 65535) return false;
      }
      auto number = static_cast<std::uint16_t>(value);
      if (default_port(url_.scheme) == number) {
        url_.port.reset();
      } else {
        url_.port = number;
      }
      buffer_.clear();
    }
    state_ = State::path_start;
    --pointer_;
    return true;
  }
  return false;
}

}  // namespace url::detail
