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

// Called before the web view starts a navigation (top-level or frame).
// true lets it proceed; false cancels it and the frame keeps its document.
struct NavigationRequest {
  const url::Url& url;
  // The navigation comes from the user's own action (a click, a key, a form
  // the user submitted), or is a redirect hop of such a navigation.
  bool user_initiated = false;
  bool is_redirect = false;
};
using NavigationHook = std::function<bool(const NavigationRequest&)>;

// What a page asked for when it requested a new window. Only informative:
// this shell never sizes a window after a page's wishes.
struct WindowFeatures {
  std::optional<int> x, y, width, height;
};

enum class NewWindowResponse {
  refuse,  // create no window; the page's request ends here
};
using NewWindowHook = std::function<NewWindowResponse(const url::Url&, const WindowFeatures&)>;

// Download notices. For `DownloadRequested` the hook may change
// `destination`; answering false cancels the download.
struct DownloadRequested {
  const url::Url& url;
  std::filesystem::path& destination;
};
struct DownloadFinished {
  const url::Url& url;
  std::optional<std::filesystem::path> path;
  bool succeeded = false;
};
using DownloadEvent = std::variant<DownloadRequested, DownloadFinished>;
using DownloadHook = std::function<bool(const WebViewRef&, DownloadEvent&)>;

}  // namespace shell
