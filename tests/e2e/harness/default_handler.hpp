// The user's default handlers in a test's home folder: the recording
// stand-in registered the way a browser registers itself.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

// Registers tests/fixtures/record-launch as the default handler for http,
// https, mailto and tel, for an app whose XDG_DATA_HOME and XDG_CONFIG_HOME
// are these: a desktop entry in <data_home>/applications and the defaults in
// <config_home>/mimeapps.list.
void register_recording_handler(const std::filesystem::path& data_home, const std::filesystem::path& config_home);

// What the recording handler wrote into `launches` (BRISVELDE_TEST_LAUNCHES),
// in the order the handlers were started: the addresses ("open <address>"),
// the tokens ("XDG_ACTIVATION_TOKEN=<token> DESKTOP_STARTUP_ID=<token>") and
// the handlers' process ids.
std::vector<std::string> recorded_launches(const std::filesystem::path& launches);
std::vector<std::string> recorded_tokens(const std::filesystem::path& launches);
std::vector<pid_t> recorded_handler_pids(const std::filesystem::path& launches);

}  // namespace e2e
