// What the shell keeps for each window it built. Owned by the GtkWindow
// (object data), so it goes when the window goes.
#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <chrono>
#include <optional>
#include <string>

#include "shell/embedded_assets.hpp"
#include "shell/gref.hpp"
#include "shell/hooks.hpp"
#include "shell/input_allowance.hpp"

namespace shell {

// A pending GLib timeout or idle call, removed when its owner goes first.
class TimeoutSource {
 public:
  TimeoutSource() = default;
  ~TimeoutSource() { cancel(); }
  TimeoutSource(const TimeoutSource&) = delete;
  TimeoutSource& operator=(const TimeoutSource&) = delete;

  void start(std::chrono::seconds delay, GSourceFunc callback, gpointer data) {
    cancel();
    m_id = g_timeout_add_seconds(static_cast<guint>(delay.count()), callback, data);
  }
  void start_when_idle(GSourceFunc callback, gpointer data) {
    cancel();
    m_id = g_idle_add(callback, data);
  }
  void cancel() noexcept {
    if (m_id != 0) g_source_remove(m_id);
    m_id = 0;
  }
  // For the callback, which ends the source itself by returning G_SOURCE_REMOVE.
  void fired() noexcept { m_id = 0; }
  [[nodiscard]] bool pending() const noexcept { return m_id != 0; }

 private:
  guint m_id = 0;
};

// The shell's own pages of a window: embedded assets shown in the web view
// under an address of the site, with an opaque origin of their own.
struct ShellPages {
  const EmbeddedAssets* assets = nullptr;
  std::string offline_key;
  std::string error_key;
  std::string elsewhere_key;
  std::string home;  // the start address: the elsewhere page's fallback address
};

struct WindowState {
  std::string label;
  GRef<WebKitWebView> web_view;
  NavigationHook on_navigation;
  NewWindowHook on_new_window;
  DownloadHook on_download;
  bool content_protection_active = false;
  ShellPages pages;

  // Hand-off allowance: one per real input event.
  InputAllowance allowance;

  // Whether the top-level document is a page of the site, as opposed to
  // nothing yet, a page of the shell's own, or a page whose process ended.
  bool showing_site_page = false;
  // A page of the shell's own is on its way; its commit is no site page.
  bool shell_page_pending = false;
  // The address of the latest top-level load the navigation hook allowed
  // while the window had no site page: the elsewhere page is shown under it.
  std::string last_allowed_load;
  // The elsewhere page waits for the refused decision to be answered: a
  // load started inside the decision leaves a page whose links go nowhere.
  std::string elsewhere_address;
  std::string elsewhere_target;
  std::string elsewhere_host;
  TimeoutSource elsewhere_page;

  // Recovery after the web process ended.
  std::optional<std::chrono::steady_clock::time_point> last_recovery_reload;
  TimeoutSource unresponsive_timer;
  // What follows an end waits until WebKit has finished reporting it: a load
  // started inside the report starts no new process.
  bool recovery_shows_error_page = false;
  std::string recovery_address;
  TimeoutSource recovery;
};

// Null for windows the shell did not build.
WindowState* window_state(GtkWindow* window);
void attach_window_state(GtkWindow* window, std::unique_ptr<WindowState> state);

}  // namespace shell
