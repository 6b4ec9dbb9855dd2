/*
 * Turns environment variables and a test certificate into the arguments of the program's own
 * window opener. Each step returns a Result, and open_main_window chains them, stopping at the
 * first error so that no window opens on half a set-up. Trust comes first, so both hosts have it
 * before the window exists.
 */
#include "test_build.hpp"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "brisvelde/build_config.hpp"
#include "main_window.hpp"
#include "shell_testing/certificates.hpp"
#include "shell_testing/context_menu_log.hpp"

namespace brisvelde::test_build {
namespace {

// A whole number in decimal that fits T, and nothing else.
template <typename T>
std::optional<T> parse_decimal(std::string_view text) {
  T value{};
  // from_chars reports empty text and overflow as errors, but stops quietly at the first
  // non-digit; comparing end catches that. For a 16-bit T, "65536" fails on range and "80a" on its
  // end.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A port in decimal, 1 to 65535, and nothing else.
std::optional<std::uint16_t> parse_port(std::string_view text) {
  const auto port = parse_decimal<std::uint16_t>(text);
  // An empty optional is unequal to 0, so a failed parse passes this line and is returned as empty
  // too.
  if (port == std::uint16_t{0}) return std::nullopt;
  return port;
}

}  // namespace

shell::Result<std::chrono::seconds> quiet_before_release() {
  const char* text = std::getenv("BRISVELDE_TEST_QUIET_SECONDS");
  // Only an unset variable gets the default. One set to empty text is an error, and "0" is
  // accepted as no wait.
  if (!text) return RELEASE_CACHES_WHEN_QUIET;
  const auto seconds = parse_decimal<unsigned>(text);
  if (!seconds) {
    return std::unexpected(shell::Error("BRISVELDE_TEST_QUIET_SECONDS='" + std::string(text) + "' is no number of seconds"));
  }
  return std::chrono::seconds(*seconds);
}

shell::Result<void> trust_test_server(const shell::AppHandle& app) {
  for (const std::string_view host : {HOME_HOST, std::string_view("127.0.0.1")}) {
    if (auto trusted = shell::testing::trust_certificate_for_host(app, BRISVELDE_TEST_CERTIFICATE, host); !trusted) {
      return std::unexpected(shell::Error("test certificate: " + trusted.error().message));
    }
  }
  return {};
}

shell::Result<url::Url> start_address(url::Url home) {
  const char* text = std::getenv("BRISVELDE_TEST_HOME_PORT");
  if (!text) return home;
  const auto port = parse_port(text);
  if (!port) return std::unexpected(shell::Error("BRISVELDE_TEST_HOME_PORT='" + std::string(text) + "' is no port"));
  // The home address is https: its own port is written as no port at all.
  home.port = *port == 443 ? std::nullopt : std::optional<std::uint16_t>(*port);
  return home;
}

shell::Result<void> open_main_window(const shell::AppHandle& app) {
  if (auto trusted = trust_test_server(app); !trusted) return trusted;
  auto home = home_address();
  if (!home) return std::unexpected(home.error());
  auto start = start_address(std::move(*home));
  if (!start) return std::unexpected(start.error());
  auto quiet = quiet_before_release();
  if (!quiet) return std::unexpected(quiet.error());
  // The qualifier is needed: inside this namespace the bare name finds this one-argument function,
  // not the program's.
  auto opened = brisvelde::open_main_window(app, std::move(*start), *quiet);
  // Logging is added only once a window has opened; a failure to open is returned unchanged.
  if (opened) shell::testing::log_context_menus(app);
  return opened;
}

}  // namespace brisvelde::test_build
