#include "core/download_names.hpp"

#include <algorithm>

namespace shell {
namespace {

bool is_ascii_space(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text, bool (*strip)(char) noexcept) noexcept {
  while (!text.empty() && strip(text.front())) text.remove_prefix(1);
  while (!text.empty() && strip(text.back())) text.remove_suffix(1);
  return text;
}

// Leading dots would hide the file (and make "." and ".."); trailing dots
// and blanks are invisible in a file list.
bool is_edge_junk(char c) noexcept { return c == '.' || c == ' '; }

// A separator or control character cannot stay: it would split the name into
// path parts or hide parts of it.
char replace_unsafe(char c) noexcept {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\') ? '_' : c;
}

// Cuts `text` to at most `size` bytes without splitting a UTF-8 sequence.
std::string_view cut_utf8(std::string_view text, std::size_t size) noexcept {
  if (text.size() <= size) return text;
  std::size_t end = size;
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back) --end;
  return text.substr(0, end);
}

std::string shorten(std::string_view name) {
  if (name.size() <= kMaxDownloadNameBytes) return std::string(name);
  // Keep a short extension whole: the type of the file is in it.
  constexpr std::size_t kLongestKeptExtension = kMaxDownloadNameBytes / 4;
  const auto dot = name.find('.');
  if (dot != std::string_view::npos && name.size() - dot <= kLongestKeptExtension) {
    const std::string_view extension = name.substr(dot);
    return std::string(cut_utf8(name.substr(0, dot), kMaxDownloadNameBytes - extension.size())) +
           std::string(extension);
  }
  return std::string(cut_utf8(name, kMaxDownloadNameBytes));
}

}  // namespace

std::string sanitize_download_name(std::string_view suggested) {
  std::string name(suggested);
  std::ranges::transform(name, name.begin(), replace_unsafe);
  std::string result = shorten(trim(name, is_edge_junk));
  result = std::string(trim(result, is_edge_junk));
  return result.empty() ? std::string("download") : result;
}

std::string numbered_download_name(std::string_view name, unsigned number) {
  const auto dot = name.find('.');
  const std::string_view stem = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
  return std::string(stem) + " (" + std::to_string(number) + ")" + std::string(extension);
}

std::optional<std::string> first_free_download_name(std::string_view name,
                                                    const std::function<bool(const std::string&)>& taken) {
  std::string candidate(name);
  for (unsigned n = 1; taken(candidate); ++n) {
    if (n > kMostNumberedNames) return std::nullopt;
    candidate = numbered_download_name(name, n);
  }
  return candidate;
}

bool is_attachment(std::string_view content_disposition) noexcept {
  constexpr std::string_view kAttachment = "attachment";
  const std::string_view type = trim(content_disposition.substr(0, content_disposition.find(';')), is_ascii_space);
  return std::ranges::equal(type, kAttachment, [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

}  // namespace shell
