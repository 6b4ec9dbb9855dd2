// What the web view and the window report about the window's page, turned
// into the events of the window's rule (core/window_page.hpp): top-level
// commits and failures, the web process's end and hangs, and the user's
// presses as the toolkit and the page's documents see them. Navigation
// decisions and new-window requests reach the rule from navigation.cpp.
#pragma once

namespace shell {

struct WindowState;

// Before the view's first load: the press script must be in every document.
void follow_window_events(WindowState& state);

}  // namespace shell
