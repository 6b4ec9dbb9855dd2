// The web view's one "decide-policy" handler. It asks, in this order, the
// download rules (a clicked download link is saved, never navigated to; a
// response the view should not show is saved or dropped) and then the
// window's navigation hook, and applies the one answer it gets. Nothing
// depends on the order handlers were connected in.
#pragma once

namespace shell {

struct WindowState;

enum class PolicyAnswer {
  use,
  ignore,
  download,
  web_view_default,  // not answered here: the web view's own handling
};

void decide_policies(WindowState& state);

}  // namespace shell
