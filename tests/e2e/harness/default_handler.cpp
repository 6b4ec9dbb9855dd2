#include "default_handler.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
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
// than they were started in.
std::vector<std::pair<pid_t, std::string>> records_in_start_order(const std::filesystem::path& file) {
  std::vector<std::pair<pid_t, std::string>> records;
  std::istringstream in(read_file(file));
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' ');
    const auto pid = static_cast<pid_t>(std::atol(line.c_str()));
    records.emplace_back(pid, space == std::string::npos ? std::string() : line.substr(space + 1));
  }
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return records;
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
