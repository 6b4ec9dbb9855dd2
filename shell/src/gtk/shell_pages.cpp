#include "shell_pages.hpp"

#include <vector>

#include "core/load_failure.hpp"
#include "toolkit/guard.hpp"
#include "toolkit/load_error.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

// "load-failed" reports the top-level document only; a frame's failure never
// arrives here. Certificate failures arrive after "load-failed-with-tls-errors"
// with a TLS error, which is no network failure, so the web view keeps
// handling them itself.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError* error, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  if (!error || !failing_uri) return FALSE;
  if (!is_network_failure(load_error_of(error->domain, error->code))) return FALSE;
  // The safe answer leaves the web view's own error page.
  return guarded("load-failed", false, [&] {
           const std::string address(failing_uri);
           const Placeholder values[] = {{"ADDRESS", address}};
           return show_shell_page(state, state.pages.offline_key, address, values);
         })
             ? TRUE
             : FALSE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto& state = *static_cast<WindowState*>(data);
  state.showing_site_page = !state.shell_page_pending;
  state.shell_page_pending = false;
  state.allowance.document_replaced();
  if (state.showing_site_page) state.last_allowed_load.clear();
}

}  // namespace

Result<void> check_shell_page(const EmbeddedAssets* assets, std::string_view key) {
  if (key.empty() || (assets && assets->contains(key))) return {};
  return std::unexpected(Error("the page '" + std::string(key) + "' is not an embedded asset"));
}

bool show_shell_page(WindowState& state, const std::string& key, const std::string& address,
                     std::span<const Placeholder> values) {
  if (key.empty() || !state.pages.assets || !state.web_view) return false;
  auto bytes = state.pages.assets->get(key);
  if (!bytes) return false;
  // Every page may offer the way back to the start: the window's home
  // address, as the app gave it, so the page holds no address of its own.
  std::vector<Placeholder> all(values.begin(), values.end());
  all.push_back({"HOME", state.pages.home});
  const std::string html =
      fill_placeholders(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), all);
  state.shell_page_pending = true;
  state.showing_site_page = false;
  webkit_web_view_load_alternate_html(state.web_view.get(), html.c_str(), address.c_str(), nullptr);
  return true;
}

void show_offline_page_on_network_failure(WindowState& state) {
  if (state.pages.offline_key.empty()) return;
  state.connections.push_back(connect_signal(state.web_view.get(), "load-failed", on_load_failed, &state));
}

void track_top_level_documents(WindowState& state) {
  state.connections.push_back(connect_signal(state.web_view.get(), "load-changed", on_load_changed, &state));
}

}  // namespace shell
