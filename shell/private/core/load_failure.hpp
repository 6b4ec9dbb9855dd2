// Which failed loads mean that the site could not be reached. Pure: the
// toolkit side translates the error the web view reported for a top-level
// document into a LoadError (load_error.hpp there) and shows its own page
// only for these.
#pragma once

namespace shell {

// Where a load's error came from, in the core's own terms.
enum class LoadErrorSource {
  socket,           // the connection to the host (GIO's I/O errors)
  name_resolution,  // turning the host's name into an address
  web_transport,    // the web view's own "transport" error: the request was not carried
  other,            // everything else: policy, TLS, HTTP parsing, local files, cancellation
};

// The socket errors that can tell something about reachability; every other
// one is `other`.
enum class SocketError {
  connection_refused,
  connection_closed,
  not_connected,
  timed_out,
  host_not_found,
  host_unreachable,
  network_unreachable,
  partial_input,  // the other end closed before the answer was complete
  proxy_failed,
  other,
};

struct LoadError {
  LoadErrorSource source = LoadErrorSource::other;
  SocketError socket = SocketError::other;  // read only for LoadErrorSource::socket
};

// True for failures of the network path to the site: the name did not
// resolve, the host or network was unreachable, the connection was refused,
// reset, dropped before the answer was complete, or timed out. False for
// everything the user must see as it is or that is no failure of the site's
// reachability: cancelled and superseded loads, policy decisions (refused
// navigations, downloads), TLS and certificate failures, unknown schemes,
// missing local files and generic failures (a socket's generic failure is
// also what unrelated local failures map to, and calling those "no
// connection" would mislead).
[[nodiscard]] bool is_network_failure(const LoadError& error) noexcept;

}  // namespace shell
