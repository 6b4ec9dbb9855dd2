// Path segment rules: dot segments, Windows drive letters, shortening.
#pragma once

#include <string_view>

#include "ascii.hpp"
#include "url/url.hpp"

namespace url::detail {

constexpr bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

constexpr bool is_normalized_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && s[1] == ':';
}

constexpr bool starts_with_windows_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
  if (s.size() == 2) return true;
  char third = s[2];
  return third == '/' || third == '\\' || third == '?' || third == '#';
}

constexpr bool is_single_dot_segment(std::string_view s) {
  return s == "." || equals_ignoring_ascii_case(s, "%2e");
}

constexpr bool is_double_dot_segment(std::string_view s) {
  return s == ".." || equals_ignoring_ascii_case(s, ".%2e") ||
         equals_ignoring_ascii_case(s, "%2e.") || equals_ignoring_ascii_case(s, "%2e%2e");
}

// Drops the last segment, except that a file URL keeps a lone drive letter.
inline void shorten_path(Url& u) {
  if (u.scheme == "file" && u.path.size() == 1 && is_normalized_windows_drive_letter(u.path[0])) {
    return;
  }
  if (!u.path.empty()) u.path.pop_back();
}

}  // namespace url::detail
