// Which failed loads, as the web view reports them, count as the site being
// out of reach: the toolkit's translation into the core's terms and the
// core's rule together. The cases use the error domains and codes the way
// GLib, libsoup and WebKit define them, so a renamed domain or a renumbered
// code shows up here.
#include <gtest/gtest.h>
#include <webkit/webkit.h>

#include "core/load_failure.hpp"
#include "toolkit/load_error.hpp"

namespace {

struct Case {
  const char* what;
  GQuark domain;
  int code;
  bool network;
};

TEST(LoadFailure, OnlyUnreachableSitesCountAsNetworkFailures) {
  const Case cases[] = {
      {"connection refused", G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, true},
      {"connection reset", G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, true},
      {"closed before the answer", G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT, true},
      {"not connected", G_IO_ERROR, G_IO_ERROR_NOT_CONNECTED, true},
      {"timed out", G_IO_ERROR, G_IO_ERROR_TIMED_OUT, true},
      {"host not found", G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, true},
      {"host unreachable", G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, true},
      {"network unreachable", G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, true},
      {"proxy could not connect", G_IO_ERROR, G_IO_ERROR_PROXY_FAILED, true},
      {"name not found", G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, true},
      {"resolver temporarily failing", G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, true},
      {"resolver failing", G_RESOLVER_ERROR, G_RESOLVER_ERROR_INTERNAL, true},
      {"transport error", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_TRANSPORT, true},

      {"load cancelled", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, false},
      {"generic web view failure", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, false},
      {"unknown scheme", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, false},
      {"missing local file", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, false},
      {"socket operation cancelled", G_IO_ERROR, G_IO_ERROR_CANCELLED, false},
      {"generic I/O failure", G_IO_ERROR, G_IO_ERROR_FAILED, false},
      {"proxy wants a password", G_IO_ERROR, G_IO_ERROR_PROXY_NEED_AUTH, false},
      {"navigation refused", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FAILED, false},
      {"turned into a download", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, false},
      {"content type not shown", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, false},
      {"address not shown", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, false},
      {"certificate not trusted", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, false},
      {"handshake failed", G_TLS_ERROR, G_TLS_ERROR_HANDSHAKE, false},
      {"TLS closed early", G_TLS_ERROR, G_TLS_ERROR_EOF, false},
      {"unparseable answer", SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_PARSING, false},
      {"too many redirects", SOUP_SESSION_ERROR, SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS, false},
      {"download failed", WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_NETWORK, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shell::is_network_failure(shell::load_error_of(c.domain, c.code)), c.network) << c.what;
  }
}

TEST(LoadFailure, ACodeCountsOnlyInItsOwnDomain) {
  // Connection refused is 39 in GIO; the same number elsewhere means
  // something else, and an unknown domain never counts.
  const int refused = G_IO_ERROR_CONNECTION_REFUSED;
  EXPECT_TRUE(shell::is_network_failure(shell::load_error_of(G_IO_ERROR, refused)));
  EXPECT_FALSE(shell::is_network_failure(shell::load_error_of(WEBKIT_POLICY_ERROR, refused)));
  EXPECT_FALSE(shell::is_network_failure(shell::load_error_of(0, refused)));
  EXPECT_FALSE(shell::is_network_failure(shell::load_error_of(g_quark_from_static_string("G-IO-ERROR-QUARK"), refused)));
  EXPECT_FALSE(shell::is_network_failure(shell::load_error_of(WEBKIT_NETWORK_ERROR, refused)));
}

}  // namespace
