// Seams for the test build only. Nothing here is linked into the shipped app.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "shell/app.hpp"
#include "shell/error.hpp"

namespace shell::testing {

// Accepts the certificate in `pem_file` for `host`, so that the test build
// can talk to the test suite's own HTTPS server.
Result<void> trust_certificate_for_host(const App& app, const std::filesystem::path& pem_file,
                                          std::string_view host);

}  // namespace shell::testing
