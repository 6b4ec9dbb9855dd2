#include "default_handler.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>
#include <utility>

#include "process.hpp"

namespace e2e {

void register_recording_handler(const std::filesystem::path& data_home, const std::filesystem::path& config_home) {
  const auto applications = data_home / "applications";
  const auto& config = config_home;
  std::filesystem::create_directories(applications);
  std::filesystem::create_directories(config);
  constexpr const char* entry = "brisvelde-record-launch.desktop";
  std::ofstream(applications / entry) << "[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Opnemer\n"
                                         "Exec="
                                      << BRISVELDE_SOURCE_DIR
                                      << "/tests/fixtures/record-launch %u\n"
                                         "StartupNotify=true\n"
                                         "NoDisplay=true\n"
                                         "MimeType=x-scheme-handler/http;x-scheme-handler/https;"
                                         "x-scheme-handler/mailto;x-scheme-handler/tel;\n";
  std::ofstream list(config / "mimeapps.list");
  list << "[Default Applications]\n";
  for (const char* scheme : {"http", "https", "mailto", "tel"}) {
    list << "x-scheme-handler/" << scheme << '=' << entry << '\n';
  }
}

namespace {

// Each line begins with the handler's process id, which the kernel hands
// out in order: handlers run side by side and may write in another order
// than they were started in. Ids wrap around at pid_max; in the file they
// are nearly in order, so a drop by more than half the range is a wrap.
std::vector<std::pair<pid_t, std::string>> records_in_start_order(const std::filesystem::path& file) {
  long pid_max = std::atol(read_file("/proc/sys/kernel/pid_max").c_str());
  if (pid_max <= 0) pid_max = 4194304;
  std::vector<std::tuple<long, pid_t, std::string>> records;
  long offset = 0;
  std::optional<long> previous;
  std::istringstream in(read_file(file));
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' ');
    const auto pid = static_cast<pid_t>(std::atol(line.c_str()));
    long key = pid + offset;
    if (previous && key < *previous - pid_max / 2) {
      offset += pid_max;
      key += pid_max;
    } else if (previous && key > *previous + pid_max / 2) {
      key -= pid_max;  // written late by a handler started before the wrap
    }
    if (!previous || key > *previous) previous = key;
    records.emplace_back(key, pid, space == std::string::npos ? std::string() : line.substr(space + 1));
  }
  std::stable_sort(records.begin(), records.end(),
                   [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
  std::vector<std::pair<pid_t, std::string>> ordered;
  for (auto& [key, pid, text] : records) ordered.emplace_back(pid, std::move(text));
  return ordered;
}

std::vector<std::string> texts_of(const std::filesystem::path& file) {
  std::vector<std::string> texts;
  for (auto& [pid, text] : records_in_start_order(file)) texts.push_back(std::move(text));
  return texts;
}

}  // namespace

std::vector<std::string> recorded_launches(const std::filesystem::path& launches) { return texts_of(launches); }

std::vector<std::string> recorded_tokens(const std::filesystem::path& launches) {
  return texts_of(launches.string() + ".tokens");
}

std::vector<pid_t> recorded_handler_pids(const std::filesystem::path& launches) {
  std::vector<pid_t> pids;
  for (const auto& [pid, text] : records_in_start_order(launches)) pids.push_back(pid);
  return pids;
}

}  // namespace e2e
