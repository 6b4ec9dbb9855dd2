// The shell's state behind the application object.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <vector>

#include "colour_scheme.hpp"
#include "shell/app.hpp"
#include "toolkit/gref.hpp"

namespace shell {

struct AppState {
  GRef<GtkApplication> application;
  std::shared_ptr<const void> context;  // the application's own, kept alive here
  ShellContext shell_context;  // views into `context`
  std::vector<Facility> facilities;
  SetupStep setup;  // emptied once it has run
  bool setup_ran = false;
  int exit_status = 0;
  // One store of website data and one web process pool for the whole app.
  GRef<WebKitNetworkSession> network_session;
  GRef<WebKitWebContext> web_context;
  // Follows the desktop's colour scheme from start-up on; null without a
  // session bus.
  std::unique_ptr<DesktopColourScheme> colour_scheme;
};

// The state of a running application, reached from its GtkApplication.
AppState& app_state(GtkApplication* application);

}  // namespace shell
