// The making of the public handles around the toolkit's objects. Only the
// shell library sees this header: nothing else can make a handle.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>

#include "shell/app.hpp"
#include "shell/window.hpp"
#include "toolkit/gref.hpp"

namespace shell {

struct Handles {
  [[nodiscard]] static AppHandle app(GRef<GtkApplication> application) {
    return AppHandle{std::make_shared<const GRef<GtkApplication>>(std::move(application))};
  }
  [[nodiscard]] static WindowRef window(GtkWindow* window) noexcept { return WindowRef{window}; }
  [[nodiscard]] static WebViewRef web_view(WebKitWebView* view) noexcept { return WebViewRef{view}; }

  [[nodiscard]] static GtkApplication* application(const AppHandle& app) noexcept {
    return app.m_app ? app.m_app->get() : nullptr;
  }
  [[nodiscard]] static GtkWindow* window(const WindowRef& window) noexcept { return window.m_window; }
  [[nodiscard]] static WebKitWebView* web_view(const WebViewRef& view) noexcept { return view.m_view; }
};

}  // namespace shell
