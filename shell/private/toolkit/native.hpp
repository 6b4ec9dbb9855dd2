// The toolkit objects behind the shell's public handles, for the shell
// itself and its test programs. The app never sees these.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>

#include "shell/app.hpp"
#include "shell/window.hpp"
#include "toolkit/gref.hpp"

namespace shell {

struct NativeAccess {
  [[nodiscard]] static AppHandle handle(GRef<GtkApplication> application) {
    return AppHandle{std::make_shared<const GRef<GtkApplication>>(std::move(application))};
  }
  [[nodiscard]] static GtkApplication* application(const AppHandle& app) noexcept {
    return app.m_app ? app.m_app->get() : nullptr;
  }
  [[nodiscard]] static WindowRef window(GtkWindow* window) noexcept { return WindowRef{window}; }
  [[nodiscard]] static GtkWindow* window(const WindowRef& window) noexcept { return window.m_window; }
  [[nodiscard]] static WebViewRef web_view(WebKitWebView* view) noexcept { return WebViewRef{view}; }
  [[nodiscard]] static WebKitWebView* web_view(const WebViewRef& view) noexcept { return view.m_view; }
};

}  // namespace shell
