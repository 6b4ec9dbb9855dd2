/*
 * Takes pictures of an X display and compares them, and moves the pointer there, by running
 * ImageMagick's `import` and `xdotool`. A capture arrives as binary PPM and is unpacked into an
 * `Image`, a row-by-row buffer of three bytes a pixel whose size the constructor enforces.
 * Cropping, counting and the search for solid areas read pixels through `at` and do their own
 * clipping first. Comparison walks the raw bytes of both images side by side.
 */
#include "screen.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "process.hpp"

namespace e2e {

// Takes exactly '#' and six digits: "#73205F" gives 115, 32, 95.
Rgb rgb(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') throw std::invalid_argument("colour " + hex);
  const auto channel = [&](std::size_t at) {
    return static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16));
  };
  return {channel(1), channel(3), channel(5)};
}

Image::Image(int width, int height, std::vector<std::uint8_t> rgb)
    : m_width(width), m_height(height), m_rgb(std::move(rgb)) {
  // Checks `m_rgb`, since the parameter `rgb` has been moved from by now. Negative sizes are ruled
  // out first because the casts would turn them into huge numbers.
  if (width < 0 || height < 0 || m_rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
    throw std::invalid_argument("image size does not match its pixels");
  }
}

Rgb Image::at(int x, int y) const {
  // No bounds check: callers must keep x and y inside the image. In an image 10 wide, (3, 2) is
  // pixel 23 and starts at byte 69.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 3;
  return {m_rgb[i], m_rgb[i + 1], m_rgb[i + 2]};
}

Image Image::crop(Rect r) const {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.width, m_width), y1 = std::min(r.y + r.height, m_height);
  // A rectangle wholly outside would give a negative extent; it becomes 0 and the result is an
  // empty image. With x = -5 and width 20 the part kept is 15 wide, and its column 0 is the
  // image's column 0.
  const int w = std::max(x1 - x0, 0), h = std::max(y1 - y0, 0);
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const Rgb p = at(x, y);
      out.insert(out.end(), {p.r, p.g, p.b});
    }
  }
  return Image(w, h, std::move(out));
}

int Image::count(Rgb colour, Rect r) const {
  int n = 0;
  for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, m_height); ++y) {
    for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, m_width); ++x) n += at(x, y) == colour ? 1 : 0;
  }
  return n;
}

// One box covers all qualifying runs, so separate areas of the same colour are merged with
// whatever lies between them. `min_run` must be at least 1, or empty runs would count.
std::optional<Rect> Image::solid_area(Rgb colour, int min_run) const {
  int left = m_width, top = m_height, right = -1, bottom = -1;
  for (int y = 0; y < m_height; ++y) {
    int run = 0;
    // Goes one step past the last column so that a run touching the right edge is closed as well;
    // the bounds test before `at` keeps that step from reading.
    for (int x = 0; x <= m_width; ++x) {
      if (x < m_width && at(x, y) == colour) {
        ++run;
        continue;
      }
      if (run >= min_run) {
        // The run ended just before x: 60 pixels closed at x = 160 cover columns 100 to 159.
        left = std::min(left, x - run);
        right = std::max(right, x - 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
      run = 0;
    }
  }
  if (right < 0) return std::nullopt;
  return Rect{left, top, right - left + 1, bottom - top + 1};
}

int Image::differing_pixels(const Image& other, int tolerance) const {
  // At least 1, so that an empty image never counts as equal to one of another size.
  if (other.m_width != m_width || other.m_height != m_height) return std::max(m_width * m_height, 1);
  int n = 0;
  for (std::size_t i = 0; i < m_rgb.size(); i += 3) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (std::abs(int{m_rgb[i + c]} - int{other.m_rgb[i + c]}) > tolerance) {
        ++n;
        // One channel is enough; going on would count the same pixel again.
        break;
      }
    }
  }
  return n;
}

void Image::save_ppm(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << m_width << ' ' << m_height << "\n255\n";
  out.write(reinterpret_cast<const char*>(m_rgb.data()), static_cast<std::streamsize>(m_rgb.size()));
}

Image capture_screen(const std::string& display) {
  int status = 0;
  const std::string ppm =
      run_command({"import", "-display", display, "-window", "root", "-depth", "8", "ppm:-"}, &status);
  if (status != 0) throw std::runtime_error("import could not capture the screen");
  // Binary PPM: "P6", width, height, maximum value, one whitespace, pixels.
  std::istringstream header(ppm);
  std::string magic;
  int width = 0, height = 0, max = 0;
  header >> magic >> width >> height >> max;
  if (magic != "P6" || max != 255 || width <= 0 || height <= 0) throw std::runtime_error("unexpected screen capture");
  // Parsing stops right after the maximum value, and one whitespace byte follows. For "P6\n4
  // 2\n255\n" the position is 10 and the pixels start at 11. Skipping more whitespace would
  // swallow pixels that happen to have such values.
  const auto start = static_cast<std::size_t>(header.tellg()) + 1;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  if (ppm.size() < start + size) throw std::runtime_error("short screen capture");
  return Image(width, height, std::vector<std::uint8_t>(ppm.begin() + static_cast<std::ptrdiff_t>(start),
                                                        ppm.begin() + static_cast<std::ptrdiff_t>(start + size)));
}

namespace {

void xdotool(const std::string& display, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"env", "DISPLAY=" + display, "xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  run_command(argv);
}

}  // namespace

void click_screen(const std::string& display, int x, int y, int button) {
  // xdotool's click takes no position and lands wherever the pointer is, so the move has to come
  // first; its `--sync` waits until the pointer has moved.
  move_pointer(display, x, y);
  xdotool(display, {"click", std::to_string(button)});
}

void move_pointer(const std::string& display, int x, int y) {
  xdotool(display, {"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

}  // namespace e2e
