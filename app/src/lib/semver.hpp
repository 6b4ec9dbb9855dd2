#pragma once

#include <cstdint>
#include "shell/error.hpp"
#include <string>
#include <string_view>
#include <vector>

namespace brisvelde {

// A version by the rules of Semantic Versioning 2.0.0. Identifiers are kept as
// written; comparing versions is not needed by this program.
struct SemVer {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::vector<std::string> build;

  friend bool operator==(const SemVer&, const SemVer&) = default;
};

// Strict: the whole text must be a version, with no surrounding space, no "v"
// prefix, no leading zeros in numbers and no number beyond 64 bits.
shell::Result<SemVer> parse_semver(std::string_view text);

std::string to_string(const SemVer& version);

}  // namespace brisvelde
