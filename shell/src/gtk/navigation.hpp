#pragma once

#include <webkit/webkit.h>

#include <optional>

#include "url/url.hpp"

namespace shell {

struct WindowState;

// The answer to a navigation: whether it proceeds, and what to hand to the
// desktop once the refusal has been given to the web view.
struct NavigationAnswer {
  bool allowed = false;
  std::optional<url::Url> hand_off;
};

// Asks the window's navigation hook about a navigation (top-level or frame),
// with the window's hand-off allowance, and tells the window's rule the
// answer. An address the parser rejects is never loaded; without a hook
// everything else is. A refusal that leaves the window with no page of the
// site shows the elsewhere page once the refusal has been answered.
[[nodiscard]] NavigationAnswer answer_navigation(WindowState& state, WebKitNavigationAction* action);

// Routes the web view's requests for new windows through the window's rule
// to the window's hook, whose answer window_page.cpp applies; none ever
// makes a window.
void answer_new_window_requests(WindowState& state);

}  // namespace shell
