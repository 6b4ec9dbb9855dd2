// The web-platform-tests URL data, read from the shared data folder at run
// time. When the folder is missing the loaders return one case that carries
// the reason, so each suite reports a skip instead of passing silently.
#pragma once

#include <cstddef>
#include <ostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wpt {

// Set when the data could not be used: a skip when the folder is absent, a
// failure when a file is there but unreadable.
struct Unavailable {
  bool missing = false;
  std::string reason;
};

struct UrlCase {
  std::size_t index = 0;
  std::string input;
  std::optional<std::string> base;
  bool failure = false;
  // Getter name ("href", "protocol", ..., "origin") and its expected value.
  std::vector<std::pair<std::string, std::string>> expected;
  std::optional<Unavailable> unavailable;
};

struct ToAsciiCase {
  std::size_t index = 0;
  std::string input;
  std::optional<std::string> output;  // nullopt: the host must be rejected
  std::optional<Unavailable> unavailable;
};

// What a failing case shows: its input.
void PrintTo(const UrlCase& c, std::ostream* out);
void PrintTo(const ToAsciiCase& c, std::ostream* out);

std::vector<UrlCase> load_url_cases();
std::vector<ToAsciiCase> load_toascii_cases();

}  // namespace wpt
