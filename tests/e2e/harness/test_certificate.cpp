/*
 * Runs the openssl command line to make the TLS key and certificate, and reuses the pair while
 * both files exist.
 */
#include "test_certificate.hpp"

#include <stdexcept>

#include "process.hpp"

namespace e2e {

void make_certificate(const std::filesystem::path& dir) {
  // With just one of the two present, both are made anew, so key and certificate belong together.
  if (std::filesystem::exists(dir / "cert.pem") && std::filesystem::exists(dir / "key.pem")) return;
  std::filesystem::create_directories(dir);
  int status = 0;
  run_command({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
               "-keyout", (dir / "key.pem").string(), "-out", (dir / "cert.pem").string(), "-days", "30", "-subj",
               "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"},
              &status);
  if (status != 0) throw std::runtime_error("openssl could not make the test certificate");
}

}  // namespace e2e
