#include "shell_pages.hpp"

namespace e2e {
namespace {

const Rgb kPlum = rgb("#73205F");
// A corner of the suite's 1600 x 1200 screen that no window covers.
constexpr int kAwayX = 1590, kAwayY = 1190;

}  // namespace

std::optional<Rect> shell_page_button(const std::string& display) {
  return capture_screen(display).solid_area(kPlum, 60);
}

std::optional<Rect> outlined_button_near(const std::string& display, Rect main) {
  const Image screen = capture_screen(display);
  const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < screen.width() && y < screen.height(); };
  // Wrapped below: the next plum row under the button's middle is the
  // outline's top edge.
  for (int y = main.y + main.height + 1; y < main.y + main.height + 80 && inside(main.centre_x(), y); ++y) {
    if (screen.at(main.centre_x(), y) == kPlum) return Rect{main.centre_x() - 10, y + 4, 20, 20};
  }
  // Beside it: the outline's left edge.
  for (int x = main.x + main.width + 1; x < main.x + main.width + 60 && inside(x, main.centre_y()); ++x) {
    if (screen.at(x, main.centre_y()) == kPlum) return Rect{x + 10, main.centre_y() - 10, 20, 20};
  }
  return std::nullopt;
}

void click_from_outside(const std::string& display, Rect target) {
  move_pointer(display, kAwayX, kAwayY);
  click_screen(display, target.centre_x(), target.centre_y());
}

}  // namespace e2e
