#include "external_handoff.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "address_policy.hpp"
#include "brisvelde/build_config.hpp"
#include "shell/log.hpp"

extern char** environ;

namespace brisvelde {
namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

class SpawnActions {
 public:
  SpawnActions() noexcept : m_ready(posix_spawn_file_actions_init(&m_actions) == 0) {}
  ~SpawnActions() {
    if (m_ready) posix_spawn_file_actions_destroy(&m_actions);
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  // Standard streams on the null device. Nothing else is inherited: the
  // launcher starts the browser, which would otherwise keep this process's
  // descriptors (the web view's sockets among them) for as long as it runs.
  bool isolate_streams() noexcept {
    for (int fd = 0; fd <= 2; ++fd) {
      if (posix_spawn_file_actions_addopen(&m_actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0) != 0) {
        return false;
      }
    }
    return posix_spawn_file_actions_addclosefrom_np(&m_actions, 3) == 0;
  }
  [[nodiscard]] bool ready() const noexcept { return m_ready; }
  [[nodiscard]] const posix_spawn_file_actions_t* get() const noexcept { return &m_actions; }

 private:
  posix_spawn_file_actions_t m_actions{};
  bool m_ready;
};

class SpawnAttributes {
 public:
  SpawnAttributes() noexcept : m_ready(posix_spawnattr_init(&m_attributes) == 0) {}
  ~SpawnAttributes() {
    if (m_ready) posix_spawnattr_destroy(&m_attributes);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  // The launcher, and what it starts, begins with the signals of a fresh
  // process, whatever this one blocks or ignores. It leads a process group
  // of its own, so that one that has to be stopped goes with everything it
  // started.
  bool fresh_signals_own_group() noexcept {
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    const auto flags = static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    return posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
           posix_spawnattr_setpgroup(&m_attributes, 0) == 0 && posix_spawnattr_setflags(&m_attributes, flags) == 0;
  }
  [[nodiscard]] bool ready() const noexcept { return m_ready; }
  [[nodiscard]] const posix_spawnattr_t* get() const noexcept { return &m_attributes; }

 private:
  posix_spawnattr_t m_attributes{};
  bool m_ready;
};

// A handle on the launcher that becomes readable when it exits.
class ExitNotice {
 public:
  // Through syscall(): the C library's own declaration lacks C linkage here.
  explicit ExitNotice(pid_t pid) noexcept : m_fd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0U))) {}
  ~ExitNotice() {
    if (m_fd >= 0) close(m_fd);
  }
  ExitNotice(const ExitNotice&) = delete;
  ExitNotice& operator=(const ExitNotice&) = delete;

  // Sleeps until the process has exited, a signal arrives or `limit` has
  // passed, whichever comes first. A kernel without process handles gets
  // short naps instead, after each of which the caller looks again.
  void wait_up_to(std::chrono::milliseconds limit) const noexcept {
    using std::chrono::milliseconds;
    pollfd exited{m_fd, POLLIN, 0};
    const milliseconds nap = std::clamp(limit, milliseconds(1), m_fd >= 0 ? milliseconds(1000) : milliseconds(10));
    (void)poll(&exited, m_fd >= 0 ? 1 : 0, static_cast<int>(nap.count()));
  }

 private:
  int m_fd;
};

// How a launcher ended: its exit status, or nothing when a signal ended it.
struct Ended {
  std::optional<int> status;
};

// The launcher's end once it has exited, and nothing while it runs (with
// WNOHANG). A wait interrupted by a signal is simply resumed.
std::optional<Ended> reap(pid_t pid, int flags) noexcept {
  int status = 0;
  pid_t waited = -1;
  do {
    waited = waitpid(pid, &status, flags);
  } while (waited == -1 && errno == EINTR);
  if (waited == 0) return std::nullopt;
  if (waited != pid || !WIFEXITED(status)) return Ended{};
  return Ended{WEXITSTATUS(status)};
}

// Waits for the launcher, but not for ever: one still running at the
// deadline is killed together with its process group, which also ends
// anything it started and left behind, and then reaped.
std::optional<int> wait_for_exit(pid_t pid, std::chrono::milliseconds deadline) noexcept {
  const ExitNotice notice(pid);
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    if (const auto ended = reap(pid, WNOHANG)) return ended->status;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    notice.wait_up_to(left);
  }
  kill(-pid, SIGKILL);
  (void)reap(pid, 0);
  return std::nullopt;
}

}  // namespace

std::optional<int> run_launcher(const char* program, std::string_view url_text,
                                std::chrono::milliseconds deadline) noexcept {
  // No "--" before the address: the launcher reads a lone "--" as a file
  // name whenever an option-like argument follows it. An address starting
  // with a letter needs no marker.
  if (url_text.empty() || !is_ascii_letter(url_text.front())) return std::nullopt;
  try {
    std::string verb = "open";
    std::string argument(url_text);
    std::string path(program);
    char* argv[] = {path.data(), verb.data(), argument.data(), nullptr};

    SpawnActions actions;
    SpawnAttributes attributes;
    if (!actions.ready() || !attributes.ready() || !actions.isolate_streams() ||
        !attributes.fresh_signals_own_group()) {
      return std::nullopt;
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), actions.get(), attributes.get(), argv, environ) != 0) return std::nullopt;
    return wait_for_exit(pid, deadline);
  } catch (...) {
    // Out of memory for the argument list: nothing was started, which the
    // caller hears as a launcher that did not start.
    return std::nullopt;
  }
}

std::optional<int> open_externally(std::string_view url_text) noexcept {
  return run_launcher(LAUNCHER_PATH.data(), url_text);
}

void hand_off(const url::Url& u) noexcept {
  try {
    // The log names the scheme and host only: never what the user visited.
    const std::string where = shell::address_for_log(u);
    if (!may_hand_off(u)) {
      shell::log_notice("not handed to the desktop: " + where + " is no web, mail or telephone address");
      return;
    }
    const std::optional<int> status = open_externally(url::href(u));
    if (!status) {
      shell::log_notice("hand-off of " + where + " failed: the launcher did not start or did not end in time");
    } else if (*status != 0) {
      shell::log_notice("hand-off of " + where + " failed: the launcher ended with status " + std::to_string(*status));
    }
  } catch (...) {
    shell::log_warning("hand-off failed: the address could not be written out");
  }
}

}  // namespace brisvelde
