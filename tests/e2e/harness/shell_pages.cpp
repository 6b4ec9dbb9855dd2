#include "shell_pages.hpp"

namespace e2e {
namespace {

const Rgb kPlum = rgb("#73205F");
const Rgb kCardBorder = rgb("#E6DEE3");
// A corner of the suite's 1600 x 1200 screen that no window covers.
constexpr int kAwayX = 1590, kAwayY = 1190;

// Plum, give or take the edge's smoothing.
bool plum_ish(Rgb c) {
  const auto near = [](int a, int b) { return a - b < 40 && b - a < 40; };
  return near(c.r, kPlum.r) && near(c.g, kPlum.g) && near(c.b, kPlum.b);
}

}  // namespace

std::optional<Rect> shell_page_button(const std::string& display) {
  // The topmost block of rows that hold a long plum run: the first button.
  // (The outlined button's edges are plum runs too, further down.)
  const Image screen = capture_screen(display);
  // Rows through the label have shorter runs, left and right of it.
  const auto run_in_row = [&](int y, int min_run) -> std::optional<std::pair<int, int>> {
    int run = 0;
    for (int x = 0; x <= screen.width(); ++x) {
      if (x < screen.width() && screen.at(x, y) == kPlum) {
        ++run;
        continue;
      }
      if (run >= min_run) return std::pair{x - run, x - 1};
      run = 0;
    }
    return std::nullopt;
  };
  std::optional<Rect> found;
  for (int y = 0; y < screen.height(); ++y) {
    const auto run = run_in_row(y, found ? 8 : 60);
    if (!run) {
      if (found) break;
      continue;
    }
    if (!found) {
      found = Rect{run->first, y, run->second - run->first + 1, 1};
    } else {
      const int left = std::min(found->x, run->first);
      const int right = std::max(found->x + found->width - 1, run->second);
      found = Rect{left, found->y, right - left + 1, y - found->y + 1};
    }
  }
  return found;
}

std::optional<Rect> shell_page_card(const Image& screen) {
  // The button is the page's only solid plum area; no test page uses plum.
  const auto button = screen.solid_area(kPlum, 60);
  if (!button) return std::nullopt;
  // Walked out from the button along lines that cross only the card's
  // plain padding.
  const auto walk = [&](int x, int y, int dx, int dy) -> std::optional<int> {
    for (; x >= 0 && y >= 0 && x < screen.width() && y < screen.height(); x += dx, y += dy) {
      if (screen.at(x, y) == kCardBorder) return dx ? x : y;
    }
    return std::nullopt;
  };
  const auto left = walk(button->x, button->centre_y(), -1, 0);
  const auto right = walk(button->x + button->width, button->centre_y(), 1, 0);
  const auto bottom = walk(button->centre_x(), button->y + button->height, 0, 1);
  // 20 pixels in from the border: past the rounded corner, inside the padding.
  const auto top = left ? walk(*left + 20, button->y, 0, -1) : std::nullopt;
  if (!left || !right || !bottom || !top) return std::nullopt;
  return Rect{*left, *top, *right - *left + 1, *bottom - *top + 1};
}

std::optional<Rect> outlined_button_near(const std::string& display, Rect main) {
  const Image screen = capture_screen(display);
  const auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < screen.width() && y < screen.height(); };
  // Wrapped below: the next plum row under the button's middle is the
  // outline's top edge.
  for (int y = main.y + main.height + 1; y < main.y + main.height + 80 && inside(main.centre_x(), y); ++y) {
    if (plum_ish(screen.at(main.centre_x(), y))) return Rect{main.centre_x() - 10, y + 4, 20, 20};
  }
  // Beside it: the outline's left edge.
  for (int x = main.x + main.width + 1; x < main.x + main.width + 60 && inside(x, main.centre_y()); ++x) {
    if (plum_ish(screen.at(x, main.centre_y()))) return Rect{x + 10, main.centre_y() - 10, 20, 20};
  }
  return std::nullopt;
}

void click_from_outside(const std::string& display, Rect target) {
  move_pointer(display, kAwayX, kAwayY);
  click_screen(display, target.centre_x(), target.centre_y());
}

}  // namespace e2e
