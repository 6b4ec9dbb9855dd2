/*
 * Starts, watches and kills child processes, and reads their output. Process owns one child in a
 * process group of its own: spawn() makes it, wait() reaps it and keeps its status, kill() and the
 * destructor end it. The later calls go by that kept status, since a process can be reaped only
 * once. run_command() stands apart and blocks until the command ends.
 */
#include "process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

extern char** environ;

namespace e2e {
namespace {

std::vector<std::string> merged_environment(const std::map<std::string, std::string>& overrides) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [k, v] : overrides) {
    if (v.empty()) {
      env.erase(k);
    } else {
      env[k] = v;
    }
  }
  std::vector<std::string> out;
  for (const auto& [k, v] : env) out.push_back(k + "=" + v);
  return out;
}

// The pointers lead into strings, which must stay alive and unchanged until the spawn call is
// done.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

Process Process::spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                       const std::filesystem::path& log) {
  auto args = argv;
  auto envs = merged_environment(env);
  auto argp = pointers(args);
  auto envp = pointers(envs);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Comes after the open of 1, so both outputs share the log.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so that killing it takes its helpers along.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // 0 makes the child's pid the group id, which lets kill() signal the group as -m_pid.
  posix_spawnattr_setpgroup(&attr, 0);
  Process p;
  const int rc = posix_spawnp(&p.m_pid, argp[0], &actions, &attr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  return p;
}

Process::Process(Process&& o) noexcept : m_pid(std::exchange(o.m_pid, -1)), m_status(o.m_status) {}
Process& Process::operator=(Process&& o) noexcept {
  if (this != &o) {
    // The child held so far is ended first, or its pid would be lost with nobody left to reap it.
    kill();
    m_pid = std::exchange(o.m_pid, -1);
    m_status = o.m_status;
  }
  return *this;
}
Process::~Process() { kill(); }

bool Process::running() { return m_pid > 0 && !wait(std::chrono::milliseconds(0)); }

std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
  if (m_status) return m_status;
  if (m_pid <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    int status = 0;
    const pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
      // Exit code 3 gives 3; death by SIGKILL, signal 9, gives 137.
      m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return m_status;
    }
    // Checked after waitpid(), so a timeout of 0 still looks once.
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Process::kill(int signal) {
  // Once reaped, the pid may belong to another process, so it gets no signal.
  if (m_pid <= 0 || m_status) return;
  ::kill(-m_pid, signal);
  ::kill(m_pid, signal);
  // Reaps the killed child so that no zombie stays; after other signals the waiting is left to the
  // caller.
  if (signal == SIGKILL) wait(std::chrono::seconds(10));
}

std::string run_command(const std::vector<std::string>& argv, int* status) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  auto args = argv;
  auto argp = pointers(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds a write end, read() would not see the end of the output.
  close(fds[1]);
  std::string out;
  if (rc == 0) {
    std::array<char, 4096> buf{};
    ssize_t n;
    while ((n = read(fds[0], buf.data(), buf.size())) > 0) out.append(buf.data(), static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // 127 stands for a command that could not start, 128 for one ended by a signal, whichever it
  // was.
  int st = 127;
  if (rc == 0) {
    waitpid(pid, &st, 0);
    st = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
  }
  if (status) *status = st;
  return out;
}

// A file that cannot be opened gives an empty string, so callers can poll for one not yet written.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace e2e
