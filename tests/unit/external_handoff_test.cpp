// The launcher process: what it is given, what it inherits, and that it is
// waited for. The test build's launcher is the recording fixture.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "external_handoff.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::path(::testing::TempDir()) /
            ("brisvelde-launcher-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // A launcher of the test's own: `body` runs in sh with the arguments.
  std::string script(const std::string& body) {
    const fs::path path = m_dir / "launcher";
    std::ofstream(path) << "#!/bin/sh\ncalls='" << (m_dir / "calls").string() << "'\n" << body << '\n';
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }
  std::vector<std::string> calls() const { return lines_of(m_dir / "calls"); }
  fs::path dir() const { return m_dir; }

 private:
  fs::path m_dir;
};

TEST_F(Launcher, GetsOpenAndTheAddressOnTheNullDeviceWithNothingElseInherited) {
  const std::string program = script(R"sh(
in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)
{
  printf '%s\n' "$#" "$@" "$in $out $err" "$(pwd)" "$BRISVELDE_UNIT_MARK"
  sed -n 's/^SigBlk:\t/blocked /p' /proc/$$/status
  ignored=$(sed -n 's/^SigIgn:\t//p' /proc/$$/status)
  echo "SIGPIPE ignored $(( (0x$ignored >> (13 - 1)) & 1 ))"
  [ -e /proc/$$/fd/57 ] && echo 'descriptor 57 inherited'
} >> "$calls"
exit 7)sh");
  // What this process carries that the launcher must not: an open
  // descriptor, an ignored and a blocked signal. The working folder and the
  // environment it must inherit.
  const int opened = open("/dev/zero", O_RDONLY);
  ASSERT_GE(opened, 0);
  const int leaked = dup2(opened, 57);
  close(opened);
  ASSERT_EQ(leaked, 57);
  const fs::path before = fs::current_path();
  fs::current_path(dir());
  setenv("BRISVELDE_UNIT_MARK", "geërfd", 1);
  struct sigaction ignore {};
  struct sigaction old_pipe {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old_pipe);
  sigset_t usr2;
  sigset_t old_mask;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  sigprocmask(SIG_BLOCK, &usr2, &old_mask);

  const auto status = brisvelde::run_launcher(program.c_str(), "https://elders.example/a b?q=\"x\"&r='y'#z");

  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGPIPE, &old_pipe, nullptr);
  unsetenv("BRISVELDE_UNIT_MARK");
  fs::current_path(before);
  close(leaked);

  EXPECT_EQ(status, 7);
  EXPECT_EQ(calls(), (std::vector<std::string>{"2", "open", "https://elders.example/a b?q=\"x\"&r='y'#z",
                                               "/dev/null /dev/null /dev/null", dir().string(), "geërfd",
                                               "blocked 0000000000000000", "SIGPIPE ignored 0"}));
}

TEST_F(Launcher, FailuresComeBackAsNoStatusAndNothingStartsForOptionLikeText) {
  const std::string program = script(R"(printf '%s\n' "$2" >> "$calls"; exit 1)");
  EXPECT_EQ(brisvelde::run_launcher((dir() / "missing").c_str(), "https://elders.example/"), std::nullopt);
  EXPECT_EQ(brisvelde::run_launcher(dir().c_str(), "https://elders.example/"), std::nullopt);
  for (const char* text : {"-x", "--help", "", " https://elders.example/", "/etc/passwd", "\xC3\xA9:x"}) {
    EXPECT_EQ(brisvelde::run_launcher(program.c_str(), text), std::nullopt) << text;
  }
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(brisvelde::run_launcher(program.c_str(), "mailto:a@b.nl"), 1);
  EXPECT_EQ(calls(), std::vector<std::string>{"mailto:a@b.nl"});
}

TEST_F(Launcher, AWaitInterruptedByASignalIsResumed) {
  const std::string program = script("sleep 0.4; exit 5");
  struct sigaction on_alarm {};
  struct sigaction old_alarm {};
  on_alarm.sa_handler = [](int) {};
  on_alarm.sa_flags = 0;  // no SA_RESTART: the wait sees EINTR
  sigaction(SIGALRM, &on_alarm, &old_alarm);
  itimerval timer{};
  timer.it_value.tv_usec = 50'000;
  setitimer(ITIMER_REAL, &timer, nullptr);

  const auto status = brisvelde::run_launcher(program.c_str(), "https://elders.example/");

  sigaction(SIGALRM, &old_alarm, nullptr);
  EXPECT_EQ(status, 5);
}

// Reads the state letter of process `pid` from /proc; nothing once it is gone.
std::optional<char> process_state(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return std::nullopt;
  const auto close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return std::nullopt;
  return stat[close + 2];
}

TEST_F(Launcher, OneSlowerThanUsualIsWaitedForButOneThatHangsIsKilledWithWhatItStartedAndReaped) {
  const std::string slow = script("sleep 0.3; exit 3");
  EXPECT_EQ(brisvelde::run_launcher(slow.c_str(), "https://elders.example/", std::chrono::seconds(20)), 3);

  // A launcher that starts a helper of its own and never exits.
  const std::string hanging = script(R"sh(
sleep 3600 &
echo "$$ $!" >> "$calls"
exec sleep 3600)sh");
  const auto started = std::chrono::steady_clock::now();
  const auto status = brisvelde::run_launcher(hanging.c_str(), "https://elders.example/", std::chrono::milliseconds(300));
  const auto waited = std::chrono::steady_clock::now() - started;

  EXPECT_EQ(status, std::nullopt);
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  ASSERT_EQ(calls().size(), 1u);
  pid_t launcher = 0;
  pid_t helper = 0;
  std::istringstream(calls().front()) >> launcher >> helper;
  ASSERT_GT(launcher, 0);
  ASSERT_GT(helper, 0);
  // The launcher was reaped: it is no child of this process any more.
  EXPECT_EQ(waitpid(launcher, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(process_state(launcher), std::nullopt);
  // Its helper was killed with it. Its new parent reaps it, in its own time.
  const auto ended = [&] {
    const auto state = process_state(helper);
    return !state || *state == 'Z' || *state == 'X';
  };
  for (int i = 0; i < 200 && !ended(); ++i) usleep(50'000);
  EXPECT_TRUE(ended()) << "state " << process_state(helper).value_or('-');
}

// The shipped build's launcher against a stand-in default browser of this
// test's own: the address arrives unchanged, and the launcher is back while
// the browser still runs.
TEST_F(Launcher, GioHandsTheAddressToTheDefaultHandlerWithoutWaitingForIt) {
  const fs::path data = dir() / "data";
  const fs::path config = dir() / "config";
  fs::create_directories(data / "applications");
  fs::create_directories(config);
  const std::string browser = script(R"sh(
printf 'got %s\n' "$@" >> "$calls"
for i in $(seq 200); do
  [ -e "$calls.release" ] && { echo done >> "$calls"; exit 0; }
  sleep 0.05
done
echo 'never released' >> "$calls")sh");
  std::ofstream(data / "applications" / "stand-in.desktop")
      << "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" << browser
      << " %u\nMimeType=x-scheme-handler/https;\n";
  std::ofstream(config / "mimeapps.list") << "[Default Applications]\nx-scheme-handler/https=stand-in.desktop\n";
  const std::map<std::string, std::string> desktop = {{"XDG_DATA_HOME", data.string()},
                                                      {"XDG_CONFIG_HOME", config.string()},
                                                      {"XDG_DATA_DIRS", (dir() / "none").string()},
                                                      {"XDG_CURRENT_DESKTOP", ""},
                                                      {"DBUS_SESSION_BUS_ADDRESS", ""}};
  std::map<std::string, std::optional<std::string>> saved;
  for (const auto& [name, value] : desktop) {
    const char* old = std::getenv(name.c_str());
    saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    setenv(name.c_str(), value.c_str(), 1);
  }

  const std::string address = "https://elders.example/pad?a=1&b='x y'#deel";
  const auto status = brisvelde::run_launcher("/usr/bin/gio", address);

  for (const auto& [name, value] : saved) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  EXPECT_EQ(status, 0);
  const auto arrived = [&] { return calls().size() >= 1; };
  for (int i = 0; i < 200 && !arrived(); ++i) usleep(50'000);
  EXPECT_EQ(calls(), std::vector<std::string>{"got " + address});
  std::ofstream(dir() / "calls.release") << "";
  const auto finished = [&] { return calls().size() >= 2; };
  for (int i = 0; i < 200 && !finished(); ++i) usleep(50'000);
  EXPECT_EQ(calls(), (std::vector<std::string>{"got " + address, "done"}));
}

TEST_F(Launcher, HandOffRunsTheBuildsLauncherForWebMailAndPhoneAddressesOnly) {
  const fs::path record = dir() / "launches";
  setenv("BRISVELDE_TEST_LAUNCHES", record.c_str(), 1);
  for (const char* address : {"https://elders.example/pad?q=1#deel", "file:///etc/passwd", "steam://run/1",
                              "http://localhost/", "mailto:info@brisvelde.nl", "tel:+31201234567",
                              "brisvelde-asset://app/index.html"}) {
    brisvelde::hand_off(*url::parse(address));
  }
  brisvelde::open_externally("--help");
  unsetenv("BRISVELDE_TEST_LAUNCHES");
  // Each call had finished, its line written, before the next began.
  EXPECT_EQ(lines_of(record), (std::vector<std::string>{"open https://elders.example/pad?q=1#deel",
                                                        "open http://localhost/", "open mailto:info@brisvelde.nl",
                                                        "open tel:+31201234567"}));
}

}  // namespace
