#include "download_policy.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/download_names.hpp"
#include "toolkit/gref.hpp"
#include "toolkit/guard.hpp"
#include "user_script.hpp"
#include "window_state.hpp"

namespace shell {

extern const std::string_view DOWNLOAD_LINKS_SCRIPT;

namespace {

constexpr char kScriptWorld[] = "brisvelde-downloads";
constexpr char kLinkMessage[] = "brisveldeDownloadLink";
// Clicks whose navigation never came (the page cancelled it) must not pile up.
constexpr std::size_t kMostClickedLinks = 16;

void on_link_clicked(WebKitUserContentManager*, JSCValue* value, gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  if (!jsc_value_is_string(value)) return;
  // Failing (out of memory), the click is an ordinary navigation.
  guarded("download link", [&] {
    GUnique<char> address(jsc_value_to_string(value));
    auto& clicked = state.clicked_download_links;
    if (clicked.size() == kMostClickedLinks) clicked.erase(clicked.begin());
    clicked.emplace_back(address.get());
  });
}

bool asks_for_download(WebKitResponsePolicyDecision* decision) {
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  if (disposition && is_attachment(disposition)) return true;
  return webkit_response_policy_decision_is_mime_type_supported(decision) == FALSE;
}

}  // namespace

void watch_download_links(WindowState& state) {
  if (!state.on_download) return;
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(state.web_view.get());
  add_document_start_script(manager, DOWNLOAD_LINKS_SCRIPT, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, kScriptWorld);
  webkit_user_content_manager_register_script_message_handler(manager, kLinkMessage, kScriptWorld);
  state.connections.push_back(connect_signal(
      manager, (std::string("script-message-received::") + kLinkMessage).c_str(), on_link_clicked, &state));
}

bool take_download_link(WindowState& state, WebKitNavigationAction* action) {
  std::vector<std::string> clicked = std::exchange(state.clicked_download_links, {});
  if (!state.on_download) return false;
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) return false;
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  if (!uri) return false;
  for (auto it = clicked.begin(); it != clicked.end(); ++it) {
    if (*it != uri) continue;
    clicked.erase(it);
    state.clicked_download_links = std::move(clicked);
    return true;
  }
  return false;
}

PolicyAnswer response_policy(const WindowState& state, WebKitResponsePolicyDecision* decision) {
  if (!asks_for_download(decision)) return PolicyAnswer::use;
  return state.on_download ? PolicyAnswer::download : PolicyAnswer::ignore;
}

}  // namespace shell
