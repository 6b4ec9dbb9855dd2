#include "shell/testing.hpp"

#include "app_state.hpp"

namespace shell::testing {

Result<void> trust_certificate_for_host(const App& app, const std::filesystem::path& pem_file,
                                          std::string_view host) {
  GUniqueOut<GError> error;
  auto certificate = GRef<GTlsCertificate>::adopt(g_tls_certificate_new_from_file(pem_file.c_str(), error.out()));
  if (!certificate) return std::unexpected(Error(error->message));
  webkit_network_session_allow_tls_certificate_for_host(app.state().network_session.get(), certificate.get(),
                                                        std::string(host).c_str());
  return {};
}

}  // namespace shell::testing
