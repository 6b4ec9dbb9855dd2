#include "shell/failure_report.hpp"

#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace shell {

void report_failure(std::string_view message, std::source_location where) {
  std::array<char, 32> name{};
  // The main thread carries the process's name; call it what it is.
  if (gettid() == getpid()) {
    std::snprintf(name.data(), name.size(), "%s", "main");
  } else if (pthread_getname_np(pthread_self(), name.data(), name.size()) != 0 || name[0] == '\0') {
    std::snprintf(name.data(), name.size(), "%s", "unnamed");
  }
  // One write, so that reports of two threads cannot interleave mid-line.
  std::fprintf(stderr, "thread '%s' failed at %s:%u:\n%.*s\n", name.data(), where.file_name(),
               static_cast<unsigned>(where.line()), static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

}  // namespace shell
