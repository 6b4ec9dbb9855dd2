// Where the window's rule (core/window_page.hpp) meets the web view: every
// event goes through `feed_window_page`, which asks the rule and applies
// its actions in order, the only place that loads, shows the shell's own
// pages or runs the rule's timers.
#pragma once

#include "core/window_page.hpp"

namespace shell {

struct WindowState;

// The rule's setup for the window's pages, from what the window was built with.
void set_up_window_page(WindowState& state);

// True when the event showed one of the shell's own pages.
bool feed_window_page(WindowState& state, const WindowEvent& event);

}  // namespace shell
