// The app's own pages (offline, error, elsewhere) as the screen shows them.
// They run no script, so tests find them by their plum button, the only
// solid plum area any page of the suite shows.
#pragma once

#include <optional>
#include <string>

#include "screen.hpp"

namespace e2e {

// The page's main button, when one of the app's pages is on the screen.
std::optional<Rect> shell_page_button(const std::string& display);

// The card of the app's page on `screen`, border included, found from its
// button: what tells one of the app's pages from another.
std::optional<Rect> shell_page_card(const Image& screen);

// The elsewhere page's second, outlined button, next to or below `main`.
std::optional<Rect> outlined_button_near(const std::string& display, Rect main);

// Clicks the middle of `target` with a pointer that comes from outside the
// window: a click that brings no pointer motion into a newly shown page
// does not reach it.
void click_from_outside(const std::string& display, Rect target);

}  // namespace e2e
