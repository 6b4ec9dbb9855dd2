/*
 * Sorts a GLib error by its domain first and its code second, because a code number means
 * something only within its domain. The result is the LoadError on which offline_page.cpp bases
 * its choice between the offline page and the web view's own handling.
 */
#include "toolkit/load_error.hpp"

#include <gio/gio.h>
#include <webkit/webkit.h>

namespace shell {
namespace {

SocketError socket_error_of(int code) noexcept {
  switch (code) {
    case G_IO_ERROR_CONNECTION_REFUSED: return SocketError::connection_refused;
    // GIO gives G_IO_ERROR_BROKEN_PIPE this same value, so a second case under that name would not
    // compile.
    case G_IO_ERROR_CONNECTION_CLOSED: return SocketError::connection_closed;
    case G_IO_ERROR_NOT_CONNECTED: return SocketError::not_connected;
    case G_IO_ERROR_TIMED_OUT: return SocketError::timed_out;
    case G_IO_ERROR_HOST_NOT_FOUND: return SocketError::host_not_found;
    case G_IO_ERROR_HOST_UNREACHABLE: return SocketError::host_unreachable;
    case G_IO_ERROR_NETWORK_UNREACHABLE: return SocketError::network_unreachable;
    case G_IO_ERROR_PARTIAL_INPUT: return SocketError::partial_input;
    case G_IO_ERROR_PROXY_FAILED: return SocketError::proxy_failed;
    default: return SocketError::other;
  }
}

}  // namespace

LoadError load_error_of(GQuark domain, int code) noexcept {
  if (domain == G_IO_ERROR) return {LoadErrorSource::socket, socket_error_of(code)};
  if (domain == G_RESOLVER_ERROR) return {LoadErrorSource::name_resolution, SocketError::other};
  if (domain == WEBKIT_NETWORK_ERROR && code == WEBKIT_NETWORK_ERROR_TRANSPORT) {
    return {LoadErrorSource::web_transport, SocketError::other};
  }
  // TLS errors and WebKit network codes other than the transport one end here.
  return {};
}

}  // namespace shell
