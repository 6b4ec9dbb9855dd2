// The application builder, the application object and its event loop.
//
//   auto builder = shell::AppBuilder::with_defaults();
//   builder.register_facility(...);          // before any window exists
//   builder.set_setup([](shell::AppHandle app) { ... });
//   auto app = std::move(builder).build(std::move(context));
//   return shell::run_event_loop(std::move(*app));  // the exit status
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/error.hpp"

typedef struct _GtkApplication GtkApplication;

namespace shell {

template <typename T>
class GRef;
struct Handles;

class EmbeddedAssets;
struct GrantTable;

// A page script plus the page-callable commands that come with it. Its script
// runs at document start in the top-level document of every web view built
// after the facility was registered.
struct Facility {
  std::string name;
  std::string_view page_script;
  std::vector<std::string> commands;
};

struct IconImage {
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> rgba;  // row by row, 4 bytes a pixel
};

// How much of its own memory (written, private: what WebKit counts) a web
// process may hold, in MiB. Above `relieve_mib` WebKit drops what it can
// fetch or compute again, above `strict_mib` everything it can free, and
// above `end_mib` it ends the process; WebKit checks every `poll_seconds`.
// All zero: WebKit's own defaults, which end no process.
struct MemoryBound {
  std::uint32_t relieve_mib = 0;
  std::uint32_t strict_mib = 0;
  std::uint32_t end_mib = 0;
  std::uint32_t poll_seconds = 0;
};

// What the shell reads from the application's context. The views point into
// the context, which the application object owns for the life of the process.
struct ShellContext {
  std::string_view application_id;  // also names the per-user folders
  std::string_view name;
  std::string_view version;
  IconImage window_icon;
  const EmbeddedAssets* assets = nullptr;
  const GrantTable* grants = nullptr;  // what page requests may do; null: nothing
  MemoryBound web_process_memory;       // the same for every web process of the app
};

// A copyable handle to the running application, for finding windows later.
// Made by the shell only; each copy keeps the application object alive.
class AppHandle {
 public:
  AppHandle() noexcept = default;  // no application: it has no windows to find

 private:
  friend struct Handles;
  explicit AppHandle(std::shared_ptr<const GRef<GtkApplication>> app) noexcept : m_app(std::move(app)) {}
  std::shared_ptr<const GRef<GtkApplication>> m_app;
};

using SetupStep = std::function<Result<void>(const AppHandle&)>;

struct AppState;
class App;
[[nodiscard]] int run_event_loop(App app);

// The built application: owns the shell's state, the facilities, the
// application's context and, until it has run, the set-up step.
class App {
 public:
  explicit App(std::unique_ptr<AppState> state) noexcept;
  App(App&&) noexcept;
  App& operator=(App&&) noexcept;
  ~App();

 private:
  friend int run_event_loop(App app);
  std::unique_ptr<AppState> m_state;
};

class AppBuilder {
 public:
  [[nodiscard]] static AppBuilder with_defaults();

  AppBuilder& register_facility(Facility facility);
  AppBuilder& set_setup(SetupStep step);

  // Builds the application around `context`, which it then owns. The
  // application's context type supplies `ShellContext shell_context(const C&)`.
  // Fails, with a description, when the window system cannot be reached.
  template <typename Context>
  [[nodiscard]] Result<App> build(Context context) && {
    auto owned = std::make_shared<const Context>(std::move(context));
    const ShellContext described = shell_context(*owned);
    return std::move(*this).build_with(std::move(owned), described);
  }

 private:
  AppBuilder() = default;
  Result<App> build_with(std::shared_ptr<const void> context, ShellContext described) &&;

  std::vector<Facility> m_facilities;
  SetupStep m_setup;
};

// Runs the event loop on the calling thread, which must be the process's main
// thread, until the application quits, and answers the exit status for
// `main` to return. The application (its windows, web views and website
// data store) is gone when this returns.
[[nodiscard]] int run_event_loop(App app);

}  // namespace shell
