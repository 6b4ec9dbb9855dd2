#include "external_handoff.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

#include "address_policy.hpp"
#include "brisvelde/build_config.hpp"

extern char** environ;

namespace brisvelde {
namespace {

// The launcher takes the address as a location, not an option: a serialized
// URL starts with its scheme, an ASCII letter, so it can never look like one.
bool starts_like_an_option(std::string_view text) { return text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())); }

}  // namespace

void open_externally(std::string_view url_text) noexcept {
  if (starts_like_an_option(url_text)) return;
  try {
    std::string program(LAUNCHER_PATH);
    std::string verb = "open";
    std::string argument(url_text);
    char* argv[] = {program.data(), verb.data(), argument.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return;
    int status = 0;
    while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }
  } catch (...) {
    // Out of memory for the argument list: the hand-off is dropped.
  }
}

void hand_off(const url::Url& u) noexcept {
  if (!may_hand_off(u)) return;
  try {
    open_externally(url::href(u));
  } catch (...) {
  }
}

}  // namespace brisvelde
