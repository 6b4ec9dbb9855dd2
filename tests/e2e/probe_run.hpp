// Runs the asset probe (asset_probe.cpp) under the suite's display and reads
// back what it saw of each load.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/app_test.hpp"

namespace e2e {

struct ProbedLoad {
  std::string address;
  std::optional<std::string> failure;  // "<domain> <code>"
  std::string uri;                     // the view's address afterwards
  int status = 0;
  std::string content_type;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  std::string document;  // JSON: url, origin, title, heading
  bool done = false;
};

class ProbeTest : public AppTest {
 protected:
  // Loads each address in turn and gives what the probe saw; `offline_asset`
  // is the probe window's page for network failures.
  std::vector<ProbedLoad> probe(const std::vector<std::string>& addresses, const std::string& offline_asset = "");
  // Shows `address` in the probe's window and leaves the window open.
  std::unique_ptr<AppInstance> show_in_probe(const std::string& address);
};

}  // namespace e2e
