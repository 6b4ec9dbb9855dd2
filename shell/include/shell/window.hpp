// Windows with a web view, described once and built by the shell.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/app.hpp"
#include "shell/error.hpp"
#include "shell/hooks.hpp"
#include "url/url.hpp"

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace shell {

struct LogicalSize {
  double width = 0;
  double height = 0;
};

// Everything a window and its web view are built from. The shell applies
// all of it when it builds the window, before the window is first shown.
struct WindowSpec {
  std::string label;
  url::Url start_url;  // loaded unchanged, as an ordinary web address
  std::string title;
  LogicalSize inner_size{800, 600};
  std::optional<LogicalSize> min_inner_size;
  bool content_protected = false;
  // Run at document start in the top-level document of every page.
  std::vector<std::string_view> main_frame_scripts;
  NavigationHook on_navigation;
  NewWindowHook on_new_window;
  DownloadHook on_download;
  // The embedded asset shown, under the failed address, in place of the web
  // view's error page when the top-level document cannot be fetched because
  // the site is out of reach; its "{{ADDRESS}}" is the failed address. Empty
  // keeps the web view's own error page. In every page of the shell,
  // "{{HOME}}" is start_url.
  std::string offline_asset;
  // The shell's other pages, shown the same way (empty: none). The error
  // page replaces a page whose web process ended twice within a minute or
  // stopped answering; its "{{ADDRESS}}" is the failed address. The
  // elsewhere page stands in when a refused navigation leaves the window
  // without a page of the site; its "{{ADDRESS}}" is the refused address,
  // "{{HOST}}" that address's host. The memory page replaces a page whose
  // web process WebKit ended for outgrowing the app's memory bound
  // (ShellContext::web_process_memory); its "{{ADDRESS}}" is the page's
  // address. Without one, the error page stands in.
  std::string error_asset;
  std::string elsewhere_asset;
  std::string memory_asset;
  // After this long without a press, a scroll or a new page in the window,
  // the engine lets go of the pages it keeps for going back and of its
  // memory cache; zero: never.
  std::chrono::seconds release_caches_when_quiet{0};
};

// Non-owning handles, made by the shell; valid while the window exists. The
// shell keeps every window it built alive until the user closes it.
class WebViewRef {
 public:
  WebViewRef() noexcept = default;  // no web view: navigate() refuses it

 private:
  friend struct Handles;
  explicit WebViewRef(WebKitWebView* view) noexcept : m_view(view) {}
  WebKitWebView* m_view = nullptr;
};

class WindowRef {
 public:
  // The window's web view when it carries exactly one.
  [[nodiscard]] std::optional<WebViewRef> web_view() const;
  // Whether the window system honours content protection for this window.
  // X11 and Wayland have no per-window capture exclusion, so on Linux this
  // is false even when it was asked for.
  [[nodiscard]] bool content_protection_active() const;

 private:
  friend struct Handles;
  explicit WindowRef(GtkWindow* window) noexcept : m_window(window) {}
  GtkWindow* m_window;
};

[[nodiscard]] Result<WindowRef> build_window(const AppHandle& app, WindowSpec spec);

[[nodiscard]] std::optional<WindowRef> find_window(const AppHandle& app, std::string_view label);

// Starts loading `target` as a new top-level navigation of the view. On the
// main thread the load has started when this returns.
Result<void> navigate(const WebViewRef& view, const url::Url& target);

}  // namespace shell
