// Which failed loads mean that the site could not be reached. Pure: the
// shell asks it with the error the web view reported for a top-level
// document, and shows its own page only for these.
#pragma once

#include <string_view>

namespace shell {

// True for failures of the network path to the site: the name did not
// resolve, the host or network was unreachable, the connection was refused,
// reset, dropped before the answer was complete, or timed out. False for
// everything the user must see as it is or that is no failure of the site's
// reachability: cancelled and superseded loads, policy decisions (refused
// navigations, downloads), TLS and certificate failures, unknown schemes,
// missing local files and generic failures. `domain` is the error domain's
// name as GLib spells it ("g-io-error-quark").
[[nodiscard]] bool is_network_failure(std::string_view domain, int code) noexcept;

}  // namespace shell
