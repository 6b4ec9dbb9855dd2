// The test server's certificate, made once for the build folder.
#pragma once

#include <filesystem>

namespace e2e {

// Makes a self-signed certificate for localhost and 127.0.0.1 in `dir`
// (cert.pem, key.pem) unless one is there already.
void make_certificate(const std::filesystem::path& dir);

}  // namespace e2e
