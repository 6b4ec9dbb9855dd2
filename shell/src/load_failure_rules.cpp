#include <gio/gio.h>

#include <algorithm>
#include <array>

#include "shell/load_failure.hpp"

namespace shell {
namespace {

constexpr std::string_view kGioDomain = "g-io-error-quark";
constexpr std::string_view kResolverDomain = "g-resolver-error-quark";
constexpr std::string_view kWebKitNetworkDomain = "WebKitNetworkError";

// WebKit's "transport" error: the network layer failed to carry the request.
constexpr int kWebKitTransportError = 300;

// The GIO errors a socket gives when the other end cannot be reached or goes
// away. G_IO_ERROR_FAILED stays out: it is also what unrelated local
// failures map to, and calling those "no connection" would mislead.
constexpr std::array kUnreachable = {
    G_IO_ERROR_CONNECTION_REFUSED, G_IO_ERROR_CONNECTION_CLOSED, G_IO_ERROR_NOT_CONNECTED,
    G_IO_ERROR_TIMED_OUT,          G_IO_ERROR_HOST_NOT_FOUND,    G_IO_ERROR_HOST_UNREACHABLE,
    G_IO_ERROR_NETWORK_UNREACHABLE, G_IO_ERROR_PARTIAL_INPUT,    G_IO_ERROR_PROXY_FAILED,
};

}  // namespace

bool is_network_failure(std::string_view domain, int code) noexcept {
  // Every resolver error means the site's name could not be turned into an
  // address, which is the commonest way of being offline.
  if (domain == kResolverDomain) return true;
  if (domain == kGioDomain) {
    return std::ranges::any_of(kUnreachable, [code](GIOErrorEnum e) { return static_cast<int>(e) == code; });
  }
  if (domain == kWebKitNetworkDomain) return code == kWebKitTransportError;
  return false;
}

}  // namespace shell
