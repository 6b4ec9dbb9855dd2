#include "test_seams.hpp"

#include "brisvelde/build_config.hpp"

#if BRISVELDE_TEST_BUILD
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "shell/failure_report.hpp"
#include "shell/testing.hpp"
#endif

namespace brisvelde {

#if BRISVELDE_TEST_BUILD
namespace {

// A port in decimal, 1 to 65535, and nothing else.
std::optional<std::uint16_t> parse_port(std::string_view text) {
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port == 0) return std::nullopt;
  return port;
}

}  // namespace
#endif

bool prepare_test_build([[maybe_unused]] const shell::App& app) {
#if BRISVELDE_TEST_BUILD
  // The test server also stands in for a site elsewhere, as 127.0.0.1.
  for (const std::string_view host : {HOME_HOST, std::string_view("127.0.0.1")}) {
    if (auto trusted = shell::testing::trust_certificate_for_host(app, TEST_CERTIFICATE, host); !trusted) {
      shell::report_failure("Brisvelde kon niet starten: test certificate: " + trusted.error().message);
      return false;
    }
  }
#endif
  return true;
}

shell::Result<url::Url> start_address(url::Url home) {
#if BRISVELDE_TEST_BUILD
  const char* text = std::getenv("BRISVELDE_TEST_HOME_PORT");
  if (!text) return home;
  const auto port = parse_port(text);
  if (!port) return std::unexpected(shell::Error("BRISVELDE_TEST_HOME_PORT='" + std::string(text) + "' is no port"));
  // The home address is https: its own port is written as no port at all.
  home.port = *port == 443 ? std::nullopt : std::optional<std::uint16_t>(*port);
#endif
  return home;
}

}  // namespace brisvelde
