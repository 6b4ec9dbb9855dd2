/*
 * Reads a certificate from a PEM file and has the application's network session accept it for one
 * host, returning failures as Error values.
 */
#include "shell_testing/certificates.hpp"

#include <string>

#include "app_state.hpp"
#include "toolkit/native.hpp"

namespace shell::testing {

Result<void> trust_certificate_for_host(const AppHandle& app, const std::filesystem::path& pem_file,
                                          std::string_view host) {
  GtkApplication* application = NativeAccess::application(app);
  if (!application) return std::unexpected(Error("no application"));
  GUniqueOut<GError> error;
  auto certificate = GRef<GTlsCertificate>::adopt(g_tls_certificate_new_from_file(pem_file.c_str(), error.out()));
  // GLib sets `error` when it returns no certificate, so the message is read on this path only.
  if (!certificate) return std::unexpected(Error(error->message));
  // A string_view need not end in a null byte, hence the std::string copy.
  webkit_network_session_allow_tls_certificate_for_host(app_state(application).network_session.get(),
                                                        certificate.get(), std::string(host).c_str());
  return {};
}

}  // namespace shell::testing
