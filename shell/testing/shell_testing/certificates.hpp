// What only the test build may do to the shell. Nothing here is linked into
// the shipped program: its target (brisvelde_shell_testing) exists in the
// test build alone.
#pragma once

#include <filesystem>
#include <string_view>

#include "shell/app.hpp"
#include "shell/error.hpp"

namespace shell::testing {

// Accepts the certificate in `pem_file` for `host` in the application's
// network session, so that the test build can talk to the test suite's own
// HTTPS server. Call it before the first window loads anything.
Result<void> trust_certificate_for_host(const AppHandle& app, const std::filesystem::path& pem_file,
                                          std::string_view host);

}  // namespace shell::testing
