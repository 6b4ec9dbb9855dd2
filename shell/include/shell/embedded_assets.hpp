// Files compiled into the program, held Brotli-compressed and looked up by
// their absolute path within the web assets folder ("/index.html").
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace shell {

struct EmbeddedAsset {
  std::string_view key;
  std::span<const std::uint8_t> compressed;
  std::size_t size = 0;  // decompressed
};

// A view over a table of compiled-in assets; copying it copies the view only.
// Every lookup decompresses into a new buffer, so the view holds no state and
// may be read from any thread.
class EmbeddedAssets {
 public:
  constexpr EmbeddedAssets() noexcept = default;
  constexpr explicit EmbeddedAssets(std::span<const EmbeddedAsset> table) noexcept : m_table(table) {}

  // The asset's bytes, or nothing when the key is not in the table or its
  // stored bytes do not decompress to exactly the recorded size.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> get(std::string_view key) const;

  [[nodiscard]] bool contains(std::string_view key) const noexcept;
  [[nodiscard]] constexpr std::span<const EmbeddedAsset> entries() const noexcept { return m_table; }

 private:
  [[nodiscard]] const EmbeddedAsset* find(std::string_view key) const noexcept;

  std::span<const EmbeddedAsset> m_table;
};

}  // namespace shell
