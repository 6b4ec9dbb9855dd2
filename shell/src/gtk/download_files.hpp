// Where each download's file goes and how it gets there whole: the window's
// download hook approves it, the shell writes it under a marked partial name
// (core/partial_download.hpp) and gives it its final name only when all its
// bytes are there. A download that ends any other way, the app's own end
// included, leaves no file; what a crash leaves is removed at the next start.
// Without a hook nothing is saved.
#pragma once

namespace shell {

struct WindowState;

void save_downloads(WindowState& state);

}  // namespace shell
