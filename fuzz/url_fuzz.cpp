// Parses arbitrary bytes, optionally against one of a few base URLs, and
// checks that the serialization of every URL the parser accepts parses again
// to the same record and the same serialization.
//
// The first byte picks the base; the rest is the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "url/host.hpp"
#include "url/url.hpp"

namespace {

const std::optional<url::Url> bases[] = {
    std::nullopt,
    url::parse("https://user:pass@example.org:8080/a/b/c?q=1#frag"),
    url::parse("file:///C:/dir/file.txt"),
    url::parse("file://server/share/x"),
    url::parse("sc://host/p/q?x"),
    url::parse("sc:opaque?q#f"),
    url::parse("http://[::1]/a/"),
};

[[noreturn]] void fail(const char* what, std::string_view input, const std::string& first,
                       const std::string& second) {
  std::fprintf(stderr, "%s\n  input:  %.*s\n  first:  %s\n  second: %s\n", what,
               static_cast<int>(input.size()), input.data(), first.c_str(), second.c_str());
  std::abort();
}

bool same_record(const url::Url& a, const url::Url& b) {
  auto same_host = [](const std::optional<url::Host>& x, const std::optional<url::Host>& y) {
    if (x.has_value() != y.has_value()) return false;
    return !x || (x->kind == y->kind && x->text == y->text);
  };
  return a.scheme == b.scheme && a.username == b.username && a.password == b.password &&
         same_host(a.host, b.host) && a.port == b.port && a.path == b.path &&
         a.opaque_path == b.opaque_path && a.query == b.query && a.fragment == b.fragment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& base = bases[data[0] % std::size(bases)];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  (void)url::parse_host(input, (data[0] & 0x80) == 0);

  const auto parsed = url::parse(input, base ? &*base : nullptr);
  if (!parsed) return 0;
  const std::string serialized = url::href(*parsed);
  for (char c : serialized) {
    // A space may stay in an opaque path; everything else is encoded.
    if (static_cast<unsigned char>(c) >= 0x7f || static_cast<unsigned char>(c) < 0x20) {
      fail("href holds a control or non-ASCII byte", input, serialized, "");
    }
  }

  const auto reparsed = url::parse(serialized);
  if (!reparsed) fail("href does not parse again", input, serialized, "(failure)");
  const std::string again = url::href(*reparsed);
  if (again != serialized) fail("href changes when parsed again", input, serialized, again);
  if (!same_record(*parsed, *reparsed)) fail("record changes when parsed again", input, serialized, again);

  // The getters must cope with every record the parser makes.
  (void)url::origin(*parsed);
  (void)url::host(*parsed);
  (void)url::search(*parsed);
  (void)url::hash(*parsed);
  return 0;
}
