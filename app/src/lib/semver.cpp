#include "semver.hpp"

#include <charconv>
#include <system_error>
#include <utility>

namespace brisvelde {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}

bool all_digits(std::string_view s) {
  for (char c : s) {
    if (!is_digit(c)) return false;
  }
  return true;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

shell::Result<std::uint64_t> parse_number(std::string_view part, std::string_view what) {
  if (part.empty()) return std::unexpected(std::string(what) + " is empty");
  if (!all_digits(part)) return std::unexpected(std::string(what) + " " + quoted(part) + " is not a number");
  if (part.size() > 1 && part.front() == '0') {
    return std::unexpected(std::string(what) + " " + quoted(part) + " has a leading zero");
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error == std::errc::result_out_of_range) {
    return std::unexpected(std::string(what) + " " + quoted(part) + " is too large");
  }
  if (error != std::errc{} || end != part.data() + part.size()) {
    return std::unexpected(std::string(what) + " " + quoted(part) + " is not a number");
  }
  return value;
}

// Pre-release identifiers that are numeric must not have leading zeros (they
// compare as numbers); build identifiers may ("+001" is valid).
shell::Result<std::vector<std::string>> parse_identifiers(std::string_view part,
                                                                       std::string_view what,
                                                                       bool numeric_without_leading_zero) {
  std::vector<std::string> identifiers;
  for (;;) {
    const auto dot = part.find('.');
    const std::string_view id = part.substr(0, dot);
    if (id.empty()) return std::unexpected(std::string(what) + " has an empty identifier");
    for (char c : id) {
      if (!is_identifier_char(c)) {
        return std::unexpected(std::string(what) + " identifier " + quoted(id) + " has a character outside [0-9A-Za-z-]");
      }
    }
    if (numeric_without_leading_zero && id.size() > 1 && id.front() == '0' && all_digits(id)) {
      return std::unexpected(std::string(what) + " identifier " + quoted(id) + " has a leading zero");
    }
    identifiers.emplace_back(id);
    if (dot == std::string_view::npos) break;
    part.remove_prefix(dot + 1);
  }
  return identifiers;
}

}  // namespace

shell::Result<SemVer> parse_semver(std::string_view text) {
  const auto fail = [text](const std::string& why) {
    return std::unexpected("invalid version " + quoted(text) + ": " + why);
  };

  std::string_view rest = text;
  std::string_view build_part;
  bool has_build = false;
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    build_part = rest.substr(plus + 1);
    rest = rest.substr(0, plus);
    has_build = true;
  }
  std::string_view pre_part;
  bool has_pre = false;
  if (const auto dash = rest.find('-'); dash != std::string_view::npos) {
    pre_part = rest.substr(dash + 1);
    rest = rest.substr(0, dash);
    has_pre = true;
  }

  std::string_view fields[3];
  for (std::size_t i = 0; i < 3; ++i) {
    const auto dot = rest.find('.');
    if (i < 2) {
      if (dot == std::string_view::npos) return fail("expected major.minor.patch");
      fields[i] = rest.substr(0, dot);
      rest.remove_prefix(dot + 1);
    } else {
      if (dot != std::string_view::npos) return fail("expected major.minor.patch");
      fields[i] = rest;
    }
  }

  SemVer version;
  std::uint64_t* const targets[3] = {&version.major, &version.minor, &version.patch};
  constexpr std::string_view names[3] = {"major", "minor", "patch"};
  for (std::size_t i = 0; i < 3; ++i) {
    auto number = parse_number(fields[i], names[i]);
    if (!number) return fail(number.error().message);
    *targets[i] = *number;
  }
  if (has_pre) {
    auto ids = parse_identifiers(pre_part, "pre-release", true);
    if (!ids) return fail(ids.error().message);
    version.pre_release = std::move(*ids);
  }
  if (has_build) {
    auto ids = parse_identifiers(build_part, "build", false);
    if (!ids) return fail(ids.error().message);
    version.build = std::move(*ids);
  }
  return version;
}

std::string to_string(const SemVer& version) {
  std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                     std::to_string(version.patch);
  const auto append = [&text](char lead, const std::vector<std::string>& ids) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      text += i == 0 ? lead : '.';
      text += ids[i];
    }
  };
  append('-', version.pre_release);
  append('+', version.build);
  return text;
}

}  // namespace brisvelde
