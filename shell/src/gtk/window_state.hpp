// What the shell keeps for each window it built. Owned by the GtkWindow
// (object data), so it goes when the window goes.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

#include "shell/gref.hpp"
#include "shell/hooks.hpp"

namespace shell {

struct WindowState {
  std::string label;
  GRef<WebKitWebView> web_view;
  NavigationHook on_navigation;
  NewWindowHook on_new_window;
  DownloadHook on_download;
  bool content_protection_active = false;
};

// Null for windows the shell did not build.
WindowState* window_state(GtkWindow* window);
void attach_window_state(GtkWindow* window, std::unique_ptr<WindowState> state);

}  // namespace shell
