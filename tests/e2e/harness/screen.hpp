// What the screen shows, pixel by pixel, and pointer input at a point on it.
// For checks that no page script can make: documents without scripts, or
// the web view's own pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// "#73205F" and the like.
Rgb rgb(const std::string& hex);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] int centre_x() const { return x + width / 2; }
  [[nodiscard]] int centre_y() const { return y + height / 2; }
};

class Image {
 public:
  Image(int width, int height, std::vector<std::uint8_t> rgb);
  [[nodiscard]] int width() const { return m_width; }
  [[nodiscard]] int height() const { return m_height; }
  [[nodiscard]] Rgb at(int x, int y) const;
  // The part inside `r`, clipped to the image.
  [[nodiscard]] Image crop(Rect r) const;
  // Pixels of exactly this colour inside `r`.
  [[nodiscard]] int count(Rgb colour, Rect r) const;
  [[nodiscard]] int count(Rgb colour) const { return count(colour, {0, 0, m_width, m_height}); }
  // The box around every horizontal run of `colour` at least `min_run`
  // pixels long: solid areas, not the strokes of text.
  [[nodiscard]] std::optional<Rect> solid_area(Rgb colour, int min_run) const;
  // Pixels that differ in any channel by more than `tolerance`; images of
  // different sizes differ everywhere.
  [[nodiscard]] int differing_pixels(const Image& other, int tolerance = 0) const;
  void save_ppm(const std::string& path) const;

 private:
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_rgb;
};

// The whole screen of `display`, in screen coordinates.
Image capture_screen(const std::string& display);

// Moves the pointer to a point on the screen and clicks there, through XTest.
void click_screen(const std::string& display, int x, int y, int button = 1);

void move_pointer(const std::string& display, int x, int y);

}  // namespace e2e
