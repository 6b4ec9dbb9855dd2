#include "run.hpp"

#include <utility>

#include "brisvelde/build_config.hpp"
#include "context_thread.hpp"
#include "link_handoff.hpp"
#include "shell/app.hpp"
#include "shell/failure_report.hpp"
#include "web_assets.hpp"

namespace brisvelde {

int run(shell::SetupStep open_windows) {
  auto builder = shell::AppBuilder::with_defaults();
  // Registered before any window exists, so every web view carries it.
  builder.register_facility(link_handoff_facility());
  builder.set_setup(std::move(open_windows));

  auto context = build_context_on_own_thread(shell::EmbeddedAssets{generated::web_assets});
  if (!context) return STARTUP_FAILURE_STATUS;

  auto app = std::move(builder).build(std::move(*context));
  if (!app) {
    shell::report_failure("Brisvelde kon niet starten: " + app.error().message);
    return STARTUP_FAILURE_STATUS;
  }
  return shell::run_event_loop(std::move(*app));
}

}  // namespace brisvelde
