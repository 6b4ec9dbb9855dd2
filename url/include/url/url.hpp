// A URL parser and serializer that follows the WHATWG URL Standard.
// Every address the app handles goes through here, so the host the address
// policy compares is exactly the host a browser would connect to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace url {

enum class HostKind : std::uint8_t { domain, ipv4, ipv6, opaque, empty };

struct Host {
  HostKind kind = HostKind::empty;
  // The host serialized as the Standard does: a domain in its ASCII form,
  // dotted IPv4, bracketed compressed IPv6, an opaque host as written, or "".
  std::string text;
};

// The URL record. A plain value: parse() makes it, the free functions below
// read it.
struct Url {
  std::string scheme;  // lowercase, without ':'
  std::string username;
  std::string password;
  std::optional<Host> host;
  std::optional<std::uint16_t> port;  // absent when it is the scheme's default
  std::vector<std::string> path;      // list path (unused when opaque_path is set)
  std::optional<std::string> opaque_path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// The basic URL parser with no state override. Failure is a value.
std::optional<Url> parse(std::string_view input, const Url* base = nullptr);

// The URL serializer (what `href` gives).
std::string href(const Url& u);

// The getters of the Standard's URL API.
std::string protocol(const Url& u);
std::string username(const Url& u);
std::string password(const Url& u);
std::string host(const Url& u);
std::string hostname(const Url& u);
std::string port(const Url& u);
std::string pathname(const Url& u);
std::string search(const Url& u);
std::string hash(const Url& u);
std::string origin(const Url& u);

}  // namespace url
