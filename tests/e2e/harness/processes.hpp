// What /proc tells about a process under test: its children, their states,
// and its memory.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct ProcessInfo {
  pid_t pid = 0;
  char state = '?';     // R, S, D, Z, ...
  std::string command;  // the arguments, separated by spaces
};

// The processes whose parent is `parent` right now.
std::vector<ProcessInfo> children_of(pid_t parent);

// The web content processes below `app` (not its network process), however
// deep: WebKit may start them inside a sandbox whose launcher is the app's
// child.
std::vector<pid_t> web_content_processes(pid_t app);

// Children of `parent` that have exited and were never reaped.
std::vector<ProcessInfo> zombie_children(pid_t parent);

// Ends `pid` and every process under it with SIGKILL, all at once, as a
// crash of the whole app, the out-of-memory killer or power loss would:
// none of them gets to clean up after another.
void kill_process_tree(pid_t pid);

// Whether `name` is a download's marked partial file, "<name>.deel-<16
// lowercase hexadecimal digits>", or the web view's own file beside it (the
// same with ".wkdownload").
bool is_partial_download(std::string name);

// The resident memory of `pid` in KiB (VmRSS), or nothing once it is gone.
std::optional<std::size_t> resident_kib(pid_t pid);

}  // namespace e2e
