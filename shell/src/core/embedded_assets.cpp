#include "shell/embedded_assets.hpp"

#include <brotli/decode.h>

namespace shell {

const EmbeddedAsset* EmbeddedAssets::find(std::string_view key) const noexcept {
  for (const auto& asset : m_table) {
    if (asset.key == key) return &asset;
  }
  return nullptr;
}

bool EmbeddedAssets::contains(std::string_view key) const noexcept { return find(key) != nullptr; }

std::optional<std::vector<std::uint8_t>> EmbeddedAssets::get(std::string_view key) const {
  const EmbeddedAsset* asset = find(key);
  if (asset == nullptr) return std::nullopt;
  // One byte of room beyond the recorded size, so that a stream longer than
  // recorded shows up as a size mismatch instead of passing unnoticed.
  std::vector<std::uint8_t> bytes(asset->size + 1);
  std::size_t decoded = bytes.size();
  const auto result =
      BrotliDecoderDecompress(asset->compressed.size(), asset->compressed.data(), &decoded, bytes.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != asset->size) return std::nullopt;
  bytes.resize(decoded);
  return bytes;
}

}  // namespace shell
