#include "load_failure.hpp"

#include "shell/load_failure.hpp"

namespace shell {
namespace {

// "load-failed" reports the top-level document only; a frame's failure never
// arrives here. Certificate failures arrive after "load-failed-with-tls-errors"
// with a TLS error, which is no network failure, so the web view keeps
// handling them itself.
gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent, gchar* failing_uri, GError* error,
                        gpointer user_data) {
  if (!error || !failing_uri || !is_network_failure(g_quark_to_string(error->domain), error->code)) return FALSE;
  try {
    const auto& page = *static_cast<const OfflinePage*>(user_data);
    auto bytes = page.assets.get(page.key);
    if (!bytes) return FALSE;
    const std::string html(bytes->begin(), bytes->end());
    // Shown under the failed address, so a reload tries that address again.
    // No base address: with the failed address as base, the page would run
    // with the site's origin and could reach the site's storage.
    webkit_web_view_load_alternate_html(view, html.c_str(), failing_uri, nullptr);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

}  // namespace

std::expected<std::optional<OfflinePage>, std::string> offline_page_for(const EmbeddedAssets* assets,
                                                                        std::string_view key) {
  if (key.empty()) return std::nullopt;
  if (!assets || !assets->contains(key)) {
    return std::unexpected("the offline page '" + std::string(key) + "' is not an embedded asset");
  }
  return OfflinePage{*assets, std::string(key)};
}

void show_offline_page_on_network_failure(WebKitWebView* view, OfflinePage page) {
  g_signal_connect_data(
      view, "load-failed", G_CALLBACK(on_load_failed), new OfflinePage(std::move(page)),
      [](gpointer data, GClosure*) { delete static_cast<OfflinePage*>(data); }, G_CONNECT_DEFAULT);
}

}  // namespace shell
