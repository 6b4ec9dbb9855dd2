// The one owner of everything the shell keeps for a window it built: the
// labels, the web view, the hooks, the shell's own pages, what the window
// shows with its timers, what the downloads
// need, the menu bar and the About dialog, and every signal handler and
// pending callback that points at any of it.
//
// The GtkWindow owns its WindowState (one object-data entry), so it goes when
// the window goes. Handlers on the window and its children get the state as
// their data and go with the window. Handlers on objects that may live on
// (the web view, its content manager, the app-wide network session) are held
// in `connections` and disconnected before anything else of the state goes;
// timeouts and idle calls are held as TimeoutSources, removed with it.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <string>
#include <vector>

#include "core/window_page.hpp"
#include "shell/embedded_assets.hpp"
#include "shell/grants.hpp"
#include "shell/hooks.hpp"
#include "toolkit/gref.hpp"
#include "toolkit/signal_connection.hpp"
#include "toolkit/timeout_source.hpp"

namespace shell {

// The shell's own pages of a window: embedded assets shown in the web view
// under an address of the site, with an opaque origin of their own. An
// empty key: the window has no such page.
struct ShellPages {
  const EmbeddedAssets* assets = nullptr;  // the application's; outlives every window
  std::string offline_key;
  std::string error_key;
  std::string elsewhere_key;
  std::string memory_key;
  std::string home;  // the start address: the elsewhere page's fallback address, every page's {{HOME}}
};

struct WindowState {
  WindowState() = default;
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;
  ~WindowState();

  std::string label;
  GtkWindow* window = nullptr;  // the state's own owner: not a reference
  GRef<WebKitWebView> web_view;

  NavigationHook on_navigation;
  NewWindowHook on_new_window;
  DownloadHook on_download;

  bool content_protection_active = false;
  ShellPages pages;

  // Download links just clicked, oldest first. The view's next navigation
  // decision takes its address from here, or clears the list.
  std::vector<std::string> clicked_download_links;

  // What page requests over the request channel are matched against; never
  // null (an empty table grants nothing). The application's context, which
  // holds it, outlives every window.
  const GrantTable* grants = nullptr;

  // What the window shows and does next (core/window_page.hpp): fed by
  // window_events.cpp, navigation.cpp and the timers below, applied by
  // window_page.cpp.
  WindowPageState page;
  // The rule's timers (Timer): each fires once per start.
  TimeoutSource elsewhere_page;
  TimeoutSource recovery;
  TimeoutSource unresponsive_timer;

  // How long the window must be quiet before the engine's caches are let go
  // (quiet_release.hpp); zero: never.
  std::chrono::seconds release_when_quiet{0};
  std::chrono::steady_clock::time_point last_activity;
  TimeoutSource quiet_release;

  // Children of the window, which holds them; not references.
  GtkWidget* menu_bar = nullptr;
  GtkWindow* about_dialog = nullptr;

  // Last, so that it goes first: no handler runs on a half-destroyed state.
  std::vector<SignalConnection> connections;
};

// Null for windows the shell did not build.
WindowState* window_state(GtkWindow* window);
void attach_window_state(GtkWindow* window, std::unique_ptr<WindowState> state);

}  // namespace shell
