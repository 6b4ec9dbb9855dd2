#include "test_seams.hpp"

#include "brisvelde/build_config.hpp"

#if BRISVELDE_TEST_BUILD
#include "shell/failure_report.hpp"
#include "shell/testing.hpp"
#endif

namespace brisvelde {

bool prepare_test_build([[maybe_unused]] const shell::App& app) {
#if BRISVELDE_TEST_BUILD
  // The test server also stands in for a site elsewhere, as 127.0.0.1.
  for (const std::string_view host : {HOME_HOST, std::string_view("127.0.0.1")}) {
    if (auto trusted = shell::testing::trust_certificate_for_host(app, TEST_CERTIFICATE, host); !trusted) {
      shell::report_failure("Brisvelde kon niet starten: test certificate: " + trusted.error().message);
      return false;
    }
  }
#endif
  return true;
}

}  // namespace brisvelde
