#include "offline_page.hpp"

#include <webkit/webkit.h>

#include "core/load_failure.hpp"
#include "toolkit/guard.hpp"
#include "toolkit/load_error.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

bool show_offline_page(WebKitWebView* view, const OfflinePage& page, const char* failing_uri) {
  auto bytes = page.assets.get(page.key);
  if (!bytes) return false;
  const std::string html(bytes->begin(), bytes->end());
  // Shown under the failed address, so a reload tries that address again.
  // No base address: with the failed address as base, the page would run
  // with the site's origin and could reach the site's storage.
  webkit_web_view_load_alternate_html(view, html.c_str(), failing_uri, nullptr);
  return true;
}

// "load-failed" reports the top-level document only; a frame's failure never
// arrives here. Certificate failures arrive after "load-failed-with-tls-errors"
// with a TLS error, which is no network failure, so the web view keeps
// handling them itself.
gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent, gchar* failing_uri, GError* error, gpointer data) {
  const auto& state = *static_cast<const WindowState*>(data);
  if (!state.offline_page || !error || !failing_uri) return FALSE;
  if (!is_network_failure(load_error_of(error->domain, error->code))) return FALSE;
  // The safe answer leaves the web view's own error page.
  return guarded("load-failed", false, [&] { return show_offline_page(view, *state.offline_page, failing_uri); })
             ? TRUE
             : FALSE;
}

}  // namespace

Result<std::optional<OfflinePage>> offline_page_for(const EmbeddedAssets* assets, std::string_view key) {
  if (key.empty()) return std::nullopt;
  if (!assets || !assets->contains(key)) {
    return std::unexpected(Error("the offline page '" + std::string(key) + "' is not an embedded asset"));
  }
  return OfflinePage{*assets, std::string(key)};
}

void show_offline_page_on_network_failure(WindowState& state) {
  if (!state.offline_page) return;
  state.connections.push_back(connect_signal(state.web_view.get(), "load-failed", on_load_failed, &state));
}

}  // namespace shell
