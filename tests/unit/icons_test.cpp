#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "asset_test_config.hpp"
#include "toolkit/gref.hpp"
#include "test_window_icon.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string icon_path(std::string_view name) { return std::string(asset_test::ICONS_DIR) + "/" + std::string(name); }

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

shell::GRef<GdkPixbuf> load(const std::string& path) {
  shell::GUniqueOut<GError> error;
  auto pixbuf = shell::GRef<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file(path.c_str(), error.out()));
  EXPECT_TRUE(pixbuf) << path << ": " << (error ? error->message : "");
  return pixbuf;
}

TEST(WindowIcon, IsThe32PixelIconAsRgbaRowByRow) {
  const auto& icon = brisvelde::generated::test_window_icon;
  ASSERT_EQ(icon.size(), 4096u);
  EXPECT_EQ(Bytes(icon.begin(), icon.end()), read_file(icon_path("32x32.rgba")));

  const auto png = load(icon_path("32x32.png"));
  ASSERT_TRUE(png);
  ASSERT_EQ(gdk_pixbuf_get_width(png.get()), 32);
  ASSERT_EQ(gdk_pixbuf_get_height(png.get()), 32);
  ASSERT_TRUE(gdk_pixbuf_get_has_alpha(png.get()));
  ASSERT_EQ(gdk_pixbuf_get_bits_per_sample(png.get()), 8);
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(png.get()));
  const std::uint8_t* pixels = gdk_pixbuf_read_pixels(png.get());
  for (std::size_t row = 0; row < 32; ++row) {
    const Bytes expected(pixels + row * stride, pixels + row * stride + 32 * 4);
    const Bytes actual(icon.begin() + static_cast<std::ptrdiff_t>(row * 128),
                       icon.begin() + static_cast<std::ptrdiff_t>((row + 1) * 128));
    EXPECT_EQ(actual, expected) << "row " << row;
  }
}

TEST(AppIcons, EveryFileHasItsSize) {
  struct Case {
    std::string_view name;
    int size;
  };
  constexpr Case cases[] = {{"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}};
  for (const auto& c : cases) {
    const auto pixbuf = load(icon_path(c.name));
    ASSERT_TRUE(pixbuf) << c.name;
    EXPECT_EQ(gdk_pixbuf_get_width(pixbuf.get()), c.size) << c.name;
    EXPECT_EQ(gdk_pixbuf_get_height(pixbuf.get()), c.size) << c.name;
  }
}

std::uint32_t big_endian(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         std::uint32_t{bytes[at + 3]};
}

std::uint32_t little_endian(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at + 3]} << 24 | std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 1]} << 8 |
         std::uint32_t{bytes[at]};
}

// An ICO file's directory: six header bytes, then sixteen bytes an image with
// its width and height (0 standing for 256) and where its data lies.
TEST(AppIcons, IcoHoldsEverySizeFrom16To256Pixels) {
  const Bytes ico = read_file(icon_path("icon.ico"));
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(little_endian(ico, 0), 0x00010000u);  // reserved 0, type 1: icon
  const std::size_t count = std::size_t{ico[4]} | std::size_t{ico[5]} << 8;
  ASSERT_GE(ico.size(), 6 + 16 * count);
  std::vector<int> sizes;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const int width = ico[entry] == 0 ? 256 : ico[entry];
    const int height = ico[entry + 1] == 0 ? 256 : ico[entry + 1];
    EXPECT_EQ(width, height);
    EXPECT_LE(std::size_t{little_endian(ico, entry + 12)} + little_endian(ico, entry + 8), ico.size());
    sizes.push_back(width);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
}

// An ICNS file is its tag and length, then typed entries that fill it exactly;
// the entries used here each hold a PNG of a fixed size.
TEST(AppIcons, IcnsHoldsPngEntriesUpTo1024Pixels) {
  const Bytes icns = read_file(icon_path("icon.icns"));
  ASSERT_GE(icns.size(), 8u);
  EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
  EXPECT_EQ(big_endian(icns, 4), icns.size());
  std::vector<std::string> types;
  std::size_t at = 8;
  while (at + 8 <= icns.size()) {
    const std::string type(icns.begin() + static_cast<std::ptrdiff_t>(at),
                           icns.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::uint32_t length = big_endian(icns, at + 4);
    ASSERT_GE(length, 8u + 24u) << type;
    ASSERT_LE(at + length, icns.size()) << type;
    EXPECT_EQ(big_endian(icns, at + 8), 0x89504E47u) << type << " is not a PNG";
    types.push_back(type);
    at += length;
  }
  EXPECT_EQ(at, icns.size());
  for (const std::string_view wanted : {"icp4", "icp5", "ic07", "ic08", "ic09", "ic10", "ic13", "ic14"}) {
    EXPECT_NE(std::find(types.begin(), types.end(), wanted), types.end()) << wanted;
  }
}

}  // namespace
