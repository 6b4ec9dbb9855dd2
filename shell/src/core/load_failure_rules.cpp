#include "core/load_failure.hpp"

namespace shell {

bool is_network_failure(const LoadError& error) noexcept {
  switch (error.source) {
    // Every resolver error means the site's name could not be turned into an
    // address, which is the commonest way of being offline.
    case LoadErrorSource::name_resolution:
    case LoadErrorSource::web_transport:
      return true;
    case LoadErrorSource::socket:
      return error.socket != SocketError::other;
    case LoadErrorSource::other:
      return false;
  }
  return false;
}

}  // namespace shell
