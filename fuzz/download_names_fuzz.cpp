// Feeds arbitrary bytes to the download naming as a server's suggested file
// name, and checks what no server may change: the name is one normal file
// name that stays inside its folder, sanitising is stable, and the numbered
// names keep the name around the number.
//
// Input: one byte saying how many numbered names are taken already, then
// the suggested name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "core/download_names.hpp"

namespace {

[[noreturn]] void fail(const char* what, std::string_view input, std::string_view detail) {
  std::fprintf(stderr, "%s\n  input:  %.*s\n  detail: %.*s\n", what, static_cast<int>(input.size()), input.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

bool is_safe_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte != 0x7f && c != '/' && c != '\\';
}

void check_one_file_name(std::string_view input, const std::string& name) {
  if (name.empty() || name.size() > shell::kMaxDownloadNameBytes) fail("name size out of bounds", input, name);
  for (const char c : name) {
    if (!is_safe_byte(c)) fail("separator or control byte left in the name", input, name);
  }
  if (name.front() == '.' || name.front() == ' ' || name.back() == '.' || name.back() == ' ')
    fail("dot or blank at an end of the name", input, name);
  const std::filesystem::path folder = "/folder";
  const std::filesystem::path joined = folder / name;
  if (joined.parent_path() != folder || joined.filename() != name) fail("the name leaves its folder", input, name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned taken_count = data[0] % 8;
  const std::string_view suggested(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string name = shell::sanitize_download_name(suggested);
  check_one_file_name(suggested, name);
  if (shell::sanitize_download_name(name) != name) fail("sanitising twice changes the name", suggested, name);
  bool untouched = suggested.size() <= shell::kMaxDownloadNameBytes && !suggested.empty();
  for (const char c : suggested) untouched = untouched && is_safe_byte(c);
  untouched = untouched && suggested.front() != '.' && suggested.front() != ' ' && suggested.back() != '.' &&
              suggested.back() != ' ';
  if (untouched && name != suggested) fail("a harmless name was changed", suggested, name);

  // The number goes in before the first dot; everything else stays.
  const auto dot = name.find('.');
  const std::string stem = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  // The name itself and the numbers below taken_count exist already.
  std::set<std::string> taken;
  if (taken_count > 0) taken.insert(name);
  for (unsigned n = 1; n <= 8; ++n) {
    const std::string numbered = shell::numbered_download_name(name, n);
    if (numbered != stem + " (" + std::to_string(n) + ")" + extension)
      fail("numbered name is not stem (n) extension", suggested, numbered);
    if (numbered.size() <= shell::kMaxDownloadNameBytes) check_one_file_name(suggested, numbered);
    if (n < taken_count) taken.insert(numbered);
  }
  const auto chosen =
      shell::first_free_download_name(name, [&](const std::string& candidate) { return taken.contains(candidate); });
  const std::string expected = taken_count == 0 ? name : shell::numbered_download_name(name, taken_count);
  if (chosen != expected) fail("the chosen name is not the first free one", suggested, chosen.value_or("(none)"));

  (void)shell::is_attachment(suggested);
  return 0;
}
