// Letting go of what the engine keeps for a quick return, once the window
// has been quiet for a while.
#pragma once

#include "window_state.hpp"

namespace shell {

// Something happened in the window: a press, a scroll or a page committed.
// Starts the wait for quiet over. When the window's release_when_quiet has
// passed without another, the app asks the engine to drop the pages it keeps
// for going back and its memory cache of the site's resources, and gives
// the memory the toolkit's side has freed back to the system. The page shown
// keeps everything it uses; going back then loads the page again, from the
// disk cache where it can. One release per quiet spell: a window left alone
// costs nothing more.
void note_window_activity(WindowState& state);

}  // namespace shell
