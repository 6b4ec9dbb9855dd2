#pragma once

namespace shell {

// Keeps the toolkit's own inspector shut in every window the process opens,
// now and later (the main window, the About dialog, any dialog the web view
// opens): its keys (Control-Shift-I, Control-Shift-D) do nothing.
void block_toolkit_inspector();

}  // namespace shell
