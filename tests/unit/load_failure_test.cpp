// The core's rule for failed loads, in its own terms: which sources and
// socket errors mean that the site is out of reach.
#include <gtest/gtest.h>

#include "core/load_failure.hpp"

namespace {

using shell::is_network_failure;
using shell::LoadError;
using shell::LoadErrorSource;
using shell::SocketError;

TEST(LoadFailureRule, EverySocketErrorButTheGenericOneIsANetworkFailure) {
  const SocketError unreachable[] = {
      SocketError::connection_refused, SocketError::connection_closed,   SocketError::not_connected,
      SocketError::timed_out,          SocketError::host_not_found,      SocketError::host_unreachable,
      SocketError::network_unreachable, SocketError::partial_input,      SocketError::proxy_failed,
  };
  for (SocketError e : unreachable) {
    EXPECT_TRUE(is_network_failure(LoadError{LoadErrorSource::socket, e})) << static_cast<int>(e);
  }
  EXPECT_FALSE(is_network_failure(LoadError{LoadErrorSource::socket, SocketError::other}));
}

TEST(LoadFailureRule, NameResolutionAndTransportFailuresCountWhateverTheSocketSays) {
  for (SocketError e : {SocketError::other, SocketError::timed_out}) {
    EXPECT_TRUE(is_network_failure(LoadError{LoadErrorSource::name_resolution, e}));
    EXPECT_TRUE(is_network_failure(LoadError{LoadErrorSource::web_transport, e}));
  }
}

TEST(LoadFailureRule, OtherSourcesNeverCountEvenWithASocketErrorBesideThem) {
  EXPECT_FALSE(is_network_failure(LoadError{}));
  EXPECT_FALSE(is_network_failure(LoadError{LoadErrorSource::other, SocketError::connection_refused}));
}

}  // namespace
