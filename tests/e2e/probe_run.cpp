/*
 * Passes the probe its addresses and settings through environment variables, then turns the text
 * it prints into one record per load. Each "load" line opens a record and the lines after it fill
 * the latest one, so the order of the output carries the meaning. A run that is read back must
 * first have ended, while one that only shows a page is left running for the caller.
 */
#include "probe_run.hpp"

#include <sstream>

namespace e2e {
namespace {

// Ends every item with a newline, the last too: {"a", "b"} gives "a\nb\n".
std::string lines(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += item + "\n";
  return out;
}

std::vector<ProbedLoad> parse(const std::string& output) {
  std::vector<ProbedLoad> loads;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const auto space = line.find(' ');
    const std::string word = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "load") {
      // Drops the first word of the rest. Without a second word find gives npos, and npos + 1
      // wraps to 0, so the whole rest is the address.
      loads.push_back({.address = rest.substr(rest.find(' ') + 1)});
      continue;
    }
    // Output before the first "load" line belongs to no record.
    if (loads.empty()) continue;
    ProbedLoad& load = loads.back();
    if (word == "failed") load.failure = rest;
    if (word == "uri") load.uri = rest;
    if (word == "status") load.status = std::stoi(rest);
    if (word == "content-type") load.content_type = rest;
    if (word == "header") load.headers.push_back(rest);
    // The line holds a path; the record gets that file's contents.
    if (word == "body") load.body = read_file(rest);
    if (word == "document") load.document = rest;
    if (word == "done") load.done = true;
  }
  return loads;
}

}  // namespace

std::vector<ProbedLoad> ProbeTest::probe(const std::vector<std::string>& addresses, const std::string& offline_asset) {
  const auto out = scratch() / "probe";
  std::filesystem::create_directories(out);
  auto app = start_app({.env = {{"BRISVELDE_PROBE_URLS", lines(addresses)},
                                {"BRISVELDE_PROBE_OUT", out.string()},
                                {"BRISVELDE_PROBE_OFFLINE_ASSET", offline_asset}},
                        .binary = BRISVELDE_ASSET_PROBE});
  const auto status = app->wait_exit(90s);
  EXPECT_EQ(status, 0) << app->output();
  auto loads = parse(app->output());
  // EXPECT lets the function still return what it parsed, so callers may get fewer records than
  // addresses.
  EXPECT_EQ(loads.size(), addresses.size()) << app->output();
  for (const auto& load : loads) EXPECT_TRUE(load.done) << load.address << "\n" << app->output();
  return loads;
}

std::unique_ptr<AppInstance> ProbeTest::show_in_probe(const std::string& address) {
  return start_app({.env = {{"BRISVELDE_PROBE_URLS", address}, {"BRISVELDE_PROBE_HOLD", "1"}},
                    .binary = BRISVELDE_ASSET_PROBE});
}

}  // namespace e2e
