#include "run.hpp"

#include <cstdlib>

#include "brisvelde/build_config.hpp"
#include "context_thread.hpp"
#include "link_handoff.hpp"
#include "main_window.hpp"
#include "shell/app.hpp"
#include "shell/failure_report.hpp"
#include "test_seams.hpp"
#include "web_assets.hpp"

namespace brisvelde {

void run() {
  auto builder = shell::AppBuilder::with_defaults();
  // Registered before any window exists, so every web view carries it.
  builder.register_facility(link_handoff_facility());
  builder.set_setup(open_main_window);

  auto context = build_context_on_own_thread(shell::EmbeddedAssets{generated::web_assets});
  if (!context) std::exit(STARTUP_FAILURE_STATUS);

  auto app = std::move(builder).build(std::move(*context));
  if (!app) {
    shell::report_failure("Brisvelde kon niet starten: " + app.error());
    std::exit(STARTUP_FAILURE_STATUS);
  }
  prepare_test_build(*app);
  shell::run_event_loop(std::move(*app));
}

}  // namespace brisvelde
