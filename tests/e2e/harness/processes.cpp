/*
 * Answers questions about live processes by reading /proc afresh on each call, so a result is a
 * snapshot that may already be out of date. `children_of` scans the process list and keeps the
 * entries whose recorded parent matches. The zombie filter, the search for web processes and the
 * tree kill are built on that scan. Memory is read from a separate status file, and the
 * partial-download check only inspects a name.
 */
#include "processes.hpp"

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace e2e {
namespace fs = std::filesystem;

namespace {

struct Stat {
  char state = '?';
  pid_t parent = 0;
};

// The command name in /proc/<pid>/stat may hold spaces and parentheses, so
// the fields after it are found from its last ")".
std::optional<Stat> read_stat(const fs::path& dir) {
  std::ifstream in(dir / "stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  Stat stat;
  // For "42 (a) b) S 7 ..." the text after the last parenthesis is " S 7 ...", which gives state
  // 'S' and parent 7.
  std::istringstream rest(line.substr(close + 1));
  if (!(rest >> stat.state >> stat.parent)) return std::nullopt;
  return stat;
}

std::string command_line(const fs::path& dir) {
  std::ifstream in(dir / "cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && text.back() == '\0') text.pop_back();
  // Each argument ends in a NUL, so "a\0b\0" becomes "a b" once the trailing one is gone.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

}  // namespace

std::vector<ProcessInfo> children_of(pid_t parent) {
  std::vector<ProcessInfo> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    const auto stat = read_stat(entry.path());
    // A process that ended since the listing has no readable stat and is passed over like a
    // stranger's child.
    if (!stat || stat->parent != parent) continue;
    out.push_back({static_cast<pid_t>(std::stol(name)), stat->state, command_line(entry.path())});
  }
  return out;
}

std::vector<pid_t> web_content_processes(pid_t app) {
  std::vector<pid_t> found;
  std::vector<pid_t> parents{app};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    for (const auto& child : children_of(parent)) {
      if (child.state == 'Z') continue;
      parents.push_back(child.pid);
      if (child.command.find("WebKitWebProcess") == 0 || child.command.find("/WebKitWebProcess") != std::string::npos) {
        // A sandbox launcher carries the web process's path among its own arguments, so it matches
        // too and is left out here. It is already in `parents`, so the real process below it is
        // still reached.
        if (child.command.find("bwrap") == std::string::npos) found.push_back(child.pid);
      }
    }
  }
  return found;
}

std::vector<ProcessInfo> zombie_children(pid_t parent) {
  auto children = children_of(parent);
  std::erase_if(children, [](const ProcessInfo& p) { return p.state != 'Z'; });
  return children;
}

std::optional<std::size_t> resident_kib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    // The number parse skips the leading blanks and stops at the unit: "VmRSS:  1234 kB" gives
    // 1234.
    if (line.starts_with("VmRSS:")) return static_cast<std::size_t>(std::stoul(line.substr(6)));
  }
  return std::nullopt;
}

void kill_process_tree(pid_t pid) {
  std::vector<pid_t> tree{pid};
  // Goes by index because the loop body appends to `tree`, which would invalidate iterators.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& child : children_of(tree[i])) tree.push_back(child.pid);
  }
  // Stopped first, so that none notices another's end and cleans up.
  for (const pid_t p : tree) ::kill(p, SIGSTOP);
  for (const pid_t p : tree) ::kill(p, SIGKILL);
}

bool is_partial_download(std::string name) {
  constexpr std::string_view kWebViewPart = ".wkdownload";
  if (name.ends_with(kWebViewPart)) name.resize(name.size() - kWebViewPart.size());
  const auto mark = name.rfind(".deel-");
  // ".deel-" has 6 characters and 16 digits follow: in "a.deel-0123456789abcdef" the mark is at 1
  // and 23 - 1 = 22. A mark at 0 has no file name before it and is refused.
  return mark != std::string::npos && mark > 0 && name.size() - mark == 6 + 16 &&
         name.find_first_not_of("0123456789abcdef", mark + 6) == std::string::npos;
}

}  // namespace e2e
