#include "test_seams.hpp"

#include "brisvelde/build_config.hpp"

#if BRISVELDE_TEST_BUILD
#include <cstdlib>

#include "run.hpp"
#include "shell/failure_report.hpp"
#include "shell/testing.hpp"
#endif

namespace brisvelde {

void prepare_test_build([[maybe_unused]] const shell::App& app) {
#if BRISVELDE_TEST_BUILD
  // The test server also stands in for a site elsewhere, as 127.0.0.1.
  for (const std::string_view host : {HOME_HOST, std::string_view("127.0.0.1")}) {
    if (auto trusted = shell::testing::trust_certificate_for_host(app, TEST_CERTIFICATE, host); !trusted) {
      shell::report_failure("Brisvelde kon niet starten: test certificate: " + trusted.error());
      std::exit(STARTUP_FAILURE_STATUS);
    }
  }
#endif
}

}  // namespace brisvelde
