// The toolkit objects behind the shell's public handles, for the shell
// itself and its test programs. The app never sees these. Only the shell
// makes a handle (shell/src/gtk/handles.hpp); this only reads one.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "shell/app.hpp"
#include "shell/window.hpp"

namespace shell {

struct NativeAccess {
  // Null for an empty handle.
  [[nodiscard]] static GtkApplication* application(const AppHandle& app) noexcept;
  [[nodiscard]] static GtkWindow* window(const WindowRef& window) noexcept;
  [[nodiscard]] static WebKitWebView* web_view(const WebViewRef& view) noexcept;
};

}  // namespace shell
