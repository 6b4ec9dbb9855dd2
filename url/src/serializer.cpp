/*
 * Turns a parsed Url back into text, whole through href or piece by piece through the other
 * functions. Stored components are joined without any encoding, so they must already be in encoded
 * form. Only origin goes back to the parser, for the URL nested inside a blob URL.
 */
#include <string>

#include "scheme.hpp"
#include "url/url.hpp"

namespace url {

namespace {

bool includes_credentials(const Url& u) { return !u.username.empty() || !u.password.empty(); }

// Requires u.host to be set; callers check that first.
std::string host_and_port(const Url& u) {
  std::string out = u.host->text;
  if (u.port) {
    out += ':';
    out += std::to_string(*u.port);
  }
  return out;
}

}  // namespace

std::string href(const Url& u) {
  std::string out = u.scheme;
  out += ':';
  if (u.host) {
    out += "//";
    if (includes_credentials(u)) {
      out += u.username;
      // An empty password drops its colon, giving "user@", but a password without a username still
      // gives ":pw@".
      if (!u.password.empty()) {
        out += ':';
        out += u.password;
      }
      out += '@';
    }
    out += host_and_port(u);
  } else if (!u.opaque_path && u.path.size() > 1 && u.path[0].empty()) {
    // Without it the path's leading "//" would read back as an authority.
    out += "/.";
  }
  out += pathname(u);
  if (u.query) {
    out += '?';
    out += *u.query;
  }
  if (u.fragment) {
    out += '#';
    out += *u.fragment;
  }
  return out;
}

std::string protocol(const Url& u) { return u.scheme + ":"; }

std::string username(const Url& u) { return u.username; }

std::string password(const Url& u) { return u.password; }

std::string host(const Url& u) { return u.host ? host_and_port(u) : std::string{}; }

std::string hostname(const Url& u) { return u.host ? u.host->text : std::string{}; }

std::string port(const Url& u) { return u.port ? std::to_string(*u.port) : std::string{}; }

std::string pathname(const Url& u) {
  if (u.opaque_path) return *u.opaque_path;
  std::string out;
  // No segments give an empty string, one empty segment gives "/", and "a" followed by an empty
  // one gives "/a/".
  for (const auto& segment : u.path) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string search(const Url& u) {
  return u.query && !u.query->empty() ? "?" + *u.query : std::string{};
}

std::string hash(const Url& u) {
  return u.fragment && !u.fragment->empty() ? "#" + *u.fragment : std::string{};
}

std::string origin(const Url& u) {
  if (u.scheme == "blob") {
    // The origin of the URL the blob was made under, when that is http(s).
    auto inner = parse(pathname(u));
    if (inner && (inner->scheme == "http" || inner->scheme == "https")) return origin(*inner);
    return "null";
  }
  if (u.scheme == "file" || !detail::is_special_scheme(u.scheme) || !u.host) return "null";
  return u.scheme + "://" + host_and_port(u);
}

}  // namespace url
