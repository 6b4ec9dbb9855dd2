// Where each download's file goes: the window's download hook is asked with
// a proposed path, the shell claims the file the hook left (created
// exclusively, so WebKit only ever writes into a file the shell made), and
// the hook hears how it ended. Without a hook nothing is saved.
#pragma once

namespace shell {

struct WindowState;

void save_downloads(WindowState& state);

}  // namespace shell
