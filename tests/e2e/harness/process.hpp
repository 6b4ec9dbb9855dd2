// Child processes for the tests: the app under test, Xvfb, command-line tools.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class Process {
 public:
  Process() = default;
  // Starts `argv` with the current environment plus `env` (an empty value
  // removes the variable); standard output and error go to `log`.
  static Process spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                       const std::filesystem::path& log);
  Process(Process&& o) noexcept;
  Process& operator=(Process&& o) noexcept;
  ~Process();  // kills the process if it still runs

  [[nodiscard]] pid_t pid() const { return m_pid; }
  [[nodiscard]] bool running();
  // The exit status, or 128 + signal; nothing if it did not end in time.
  std::optional<int> wait(std::chrono::milliseconds timeout);
  void kill(int signal = 9);

 private:
  pid_t m_pid = -1;
  std::optional<int> m_status;
};

// Runs a command to completion and gives its standard output.
std::string run_command(const std::vector<std::string>& argv, int* status = nullptr);

std::string read_file(const std::filesystem::path& path);

// Polls `condition` every 50 ms until it holds or `timeout` passes.
template <typename F>
bool eventually(F condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace e2e

#include "process.inl"
