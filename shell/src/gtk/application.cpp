// The application object on top of GtkApplication, and its event loop.
#include "app_state.hpp"
#include "asset_scheme.hpp"
#include "inspector_guard.hpp"
#include "menu_actions.hpp"
#include "menu_bar.hpp"
#include "network_session.hpp"
#include "rendering.hpp"
#include "shell/failure_report.hpp"
#include "shell/window.hpp"
#include "toolkit/guard.hpp"
#include "handles.hpp"
#include "spelling.hpp"
#include "web_context.hpp"

namespace shell {
namespace {

constexpr char kStateKey[] = "brisvelde-shell-state";

void present_existing_windows(GtkApplication* application) {
  if (GtkWindow* window = gtk_application_get_active_window(application)) gtk_window_present(window);
}

void run_setup_step(AppState& state) {
  state.setup_ran = true;
  // The set-up step runs once; the application object gives it up here.
  SetupStep step = std::move(state.setup);
  state.setup = nullptr;
  Result<void> result = std::unexpected(Error("no set-up step installed"));
  if (step) {
    try {
      result = step(Handles::app(state.application));
    } catch (...) {
      // Not a silent failure: the report below names it and ends the app.
      result = std::unexpected(Error(caught_text()));
    }
  }
  if (!result) {
    report_failure("Failed to setup app: error encountered during setup hook: " + result.error().message);
    state.exit_status = 101;
    g_application_quit(G_APPLICATION(state.application.get()));
  }
}

// Before any window: the default menu (windows show it), what its items do,
// the desktop's colour scheme, and the guard that keeps the toolkit's
// inspector shut in every window.
void on_startup(GtkApplication* application, gpointer) {
  install_application_actions(application);
  guarded("startup", [&] {
    auto menu = build_default_menu(app_state(application).shell_context.name);
    gtk_application_set_menubar(application, menu.get());
  });
  guarded("colour scheme", [&] { app_state(application).colour_scheme = follow_desktop_colour_scheme(application); });
  block_toolkit_inspector();
}

// "activate" comes once when the loop is ready, and again whenever the
// desktop asks a running instance to show itself.
void on_activate(GtkApplication* application, gpointer) {
  AppState& state = app_state(application);
  if (state.setup_ran) {
    present_existing_windows(application);
    return;
  }
  // The configuration declares no windows of its own; the set-up step makes
  // the only one.
  guarded("activate", [&] { run_setup_step(state); });
}

}  // namespace

AppState& app_state(GtkApplication* application) {
  return *static_cast<AppState*>(g_object_get_data(G_OBJECT(application), kStateKey));
}

App::App(std::unique_ptr<AppState> state) noexcept : m_state(std::move(state)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() {
  if (m_state && m_state->application) {
    g_object_set_data(G_OBJECT(m_state->application.get()), kStateKey, nullptr);
  }
}

AppBuilder AppBuilder::with_defaults() { return AppBuilder{}; }

AppBuilder& AppBuilder::register_facility(Facility facility) {
  m_facilities.push_back(std::move(facility));
  return *this;
}

AppBuilder& AppBuilder::set_setup(SetupStep step) {
  m_setup = std::move(step);
  return *this;
}

Result<App> AppBuilder::build_with(std::shared_ptr<const void> context, ShellContext described) && {
  choose_toolkit_renderer();
  keep_word_lists_in_memory();
  if (!gtk_init_check()) {
    return std::unexpected(Error("no display to open windows on (neither WAYLAND_DISPLAY nor DISPLAY reachable)"));
  }
  if (!g_application_id_is_valid(std::string(described.application_id).c_str())) {
    return std::unexpected(Error("'" + std::string(described.application_id) + "' is not a valid application id"));
  }
  auto state = std::make_unique<AppState>();
  state->context = std::move(context);
  state->shell_context = described;
  state->facilities = std::move(m_facilities);
  state->setup = std::move(m_setup);
  state->application = GRef<GtkApplication>::adopt(
      gtk_application_new(std::string(described.application_id).c_str(), G_APPLICATION_DEFAULT_FLAGS));
  g_set_application_name(std::string(described.name).c_str());

  auto session = create_network_session(described.application_id);
  if (!session) return std::unexpected(session.error());
  state->network_session = std::move(*session);
  auto web_context = create_web_context(described.web_process_memory);
  if (!web_context) return std::unexpected(web_context.error());
  state->web_context = std::move(*web_context);
  if (described.assets) register_asset_scheme(state->web_context.get(), *described.assets);

  g_object_set_data(G_OBJECT(state->application.get()), kStateKey, state.get());
  g_signal_connect(state->application.get(), "startup", G_CALLBACK(on_startup), nullptr);
  g_signal_connect(state->application.get(), "activate", G_CALLBACK(on_activate), nullptr);
  return App{std::move(state)};
}

int run_event_loop(App app) {
  AppState& state = *app.m_state;
  // The program reads no command line of its own, so none is passed on.
  int status = g_application_run(G_APPLICATION(state.application.get()), 0, nullptr);
  if (state.exit_status != 0) status = state.exit_status;
  return status;
}

}  // namespace shell
