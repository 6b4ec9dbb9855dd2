// The decisions the shell leaves to the application. Each hook is called on
// the main thread, one call at a time, and the shell waits for its answer.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <variant>

#include "url/url.hpp"

namespace shell {

class WebViewRef;

// What the application answers to a navigation or a request for a new
// window. The shell applies the answer: the hooks only decide.
//
// Allow: the navigation proceeds.
// Refuse: it is cancelled, and the frame keeps its document.
// HandOff: it is cancelled, and `address` goes to the desktop's handler for
//   its scheme (the user's browser, mail client), with an activation token
//   from the window's display. Hand-offs leave one at a time, in the order
//   answered; each holds the window for the look-up of the handler and the
//   token, at most a few seconds, never for the handler's start, and its
//   outcome is not reported back (a failure is logged by the shell).
// LoadInWindow (new windows only): no window is made; `address` loads in the
//   requesting window instead, as a navigation of its own.
struct Allow {};
struct Refuse {};
struct HandOff {
  url::Url address;
};
struct LoadInWindow {
  url::Url address;
};

// Called before the web view starts a navigation (top-level or frame).
struct NavigationRequest {
  const url::Url& url;
  // The navigation carries the allowance of a real input event of the user (a
  // click, a key press, and so a form the user submits), or is a redirect hop
  // of such a navigation. One input event allows one: once a navigation or
  // window request that carried it was refused, the others the same event
  // (or the page's timers) start carry none, until the next input event.
  bool user_initiated = false;
  bool is_redirect = false;
  // Refusing it leaves the window without a page of the site to stay on: the
  // start-up load, a load after the web process ended, or one from the
  // shell's own pages (offline, error, elsewhere), or a redirect hop of any
  // of these. The shell then shows the window's elsewhere page for `url`,
  // whose button lets the user hand it off with a click of their own.
  bool leaves_window_empty = false;
};
using NavigationDecision = std::variant<Allow, Refuse, HandOff>;
using NavigationHook = std::function<NavigationDecision(const NavigationRequest&)>;

// What a page asked for when it requested a new window. Only informative:
// this shell never sizes a window after a page's wishes.
struct WindowFeatures {
  std::optional<int> x, y, width, height;
};

// A page's request for a new window. `user_initiated` as for navigations:
// the request carries the allowance of a real input event.
struct NewWindowRequest {
  const url::Url& url;
  WindowFeatures features;
  bool user_initiated = false;
};

// No answer makes a window: this shell shows one page per window.
using NewWindowDecision = std::variant<Refuse, LoadInWindow, HandOff>;
using NewWindowHook = std::function<NewWindowDecision(const NewWindowRequest&)>;

// Download notices. The shell places the file: in the user's download
// folder (the working folder when there is none), under the name the web
// view proposes, made safe; numbered ("name (1).ext") when that is taken.
// `destination` is that folder and name before numbering; answering false
// to `DownloadRequested` cancels the download. `DownloadFinished` carries
// the file's final path when all its bytes arrived; a download that did not
// finish leaves no file.
struct DownloadRequested {
  const url::Url& url;
  const std::filesystem::path& destination;
};
struct DownloadFinished {
  const url::Url& url;
  std::optional<std::filesystem::path> path;
  bool succeeded = false;
};
using DownloadEvent = std::variant<DownloadRequested, DownloadFinished>;
using DownloadHook = std::function<bool(const WebViewRef&, DownloadEvent&)>;

}  // namespace shell
