// The one owner of everything the shell keeps for a window it built: the
// labels, the web view, the hooks, what the downloads and the offline page
// need, the request channel's endpoint, the menu bar and the About dialog,
// and every signal handler that points at any of it.
//
// The GtkWindow owns its WindowState (one object-data entry), so it goes when
// the window goes. Handlers on the window and its children get the state as
// their data and go with the window. Handlers on objects that may live on
// (the web view, its content manager, the app-wide network session) are held
// in `connections` and disconnected before anything else of the state goes.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "offline_page.hpp"
#include "shell/grants.hpp"
#include "shell/hooks.hpp"
#include "toolkit/gref.hpp"
#include "toolkit/signal_connection.hpp"

namespace shell {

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

  // Download links just clicked, oldest first. The view's next navigation
  // decision takes its address from here, or clears the list.
  std::vector<std::string> clicked_download_links;

  // Shown when the site is out of reach; none keeps the web view's own page.
  std::optional<OfflinePage> offline_page;

  // What page requests over the request channel are matched against; never
  // null (an empty table grants nothing). The application's context, which
  // holds it, outlives every window.
  const GrantTable* grants = nullptr;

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
