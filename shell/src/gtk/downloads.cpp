// Downloads: which loads become downloads, where each file goes, and the
// window's download hook around it.
//
// WebKit calls a download link (an <a download> it honours) a navigation and
// asks "decide-policy" about it like any link click; nothing in the decision
// tells it apart. The script in download_links.js reports such clicks from a
// script world the page cannot reach, and the shell answers the matching
// navigation decision with a download before the navigation hook is asked.
#include "downloads.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "shell/download_claim.hpp"
#include "shell/download_names.hpp"
#include "shell/paths.hpp"
#include "shell/window.hpp"
#include "url/url.hpp"
#include "user_script.hpp"

namespace shell {

extern const std::string_view DOWNLOAD_LINKS_SCRIPT;

namespace {

namespace fs = std::filesystem;

constexpr char kViewKey[] = "brisvelde-downloads";
constexpr char kDownloadKey[] = "brisvelde-download";
constexpr char kScriptWorld[] = "brisvelde-downloads";
constexpr char kLinkMessage[] = "brisveldeDownloadLink";
// Clicks whose navigation never came (the page cancelled it) must not pile up.
constexpr std::size_t kMostClickedLinks = 16;

struct ViewDownloads {
  DownloadHook hook;
  // Download links just clicked, oldest first. The view's next navigation
  // decision takes its address from here, or clears the list.
  std::vector<std::string> clicked_links;
};

struct Download {
  Download(DownloadHook h, url::Url u) : hook(std::move(h)), url(std::move(u)) {}
  DownloadHook hook;
  url::Url url;
  bool requested = false;  // the hook has seen the request
  bool failed = false;
  std::optional<ClaimedFile> file;
};

template <typename T>
T* object_data(gpointer object, const char* key) {
  return static_cast<T*>(g_object_get_data(G_OBJECT(object), key));
}

template <typename T>
void attach(gpointer object, const char* key, std::unique_ptr<T> value) {
  g_object_set_data_full(G_OBJECT(object), key, value.release(), [](gpointer p) { delete static_cast<T*>(p); });
}

// ----- Which loads become downloads

void on_link_clicked(WebKitUserContentManager*, JSCValue* value, gpointer view) {
  auto* state = object_data<ViewDownloads>(view, kViewKey);
  if (!state || !jsc_value_is_string(value)) return;
  try {
    GUnique<char> address(jsc_value_to_string(value));
    if (state->clicked_links.size() == kMostClickedLinks) state->clicked_links.erase(state->clicked_links.begin());
    state->clicked_links.emplace_back(address.get());
  } catch (...) {
    // Out of memory: the click is then an ordinary navigation.
  }
}

bool take_clicked_link(ViewDownloads& state, WebKitNavigationAction* action) {
  std::vector<std::string> clicked = std::exchange(state.clicked_links, {});
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) return false;
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  if (!uri) return false;
  for (auto it = clicked.begin(); it != clicked.end(); ++it) {
    if (*it != uri) continue;
    clicked.erase(it);
    state.clicked_links = std::move(clicked);
    return true;
  }
  return false;
}

bool asks_for_download(WebKitResponsePolicyDecision* decision) {
  WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  if (disposition && is_attachment(disposition)) return true;
  return webkit_response_policy_decision_is_mime_type_supported(decision) == FALSE;
}

gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer) {
  auto* state = object_data<ViewDownloads>(view, kViewKey);
  if (!state) return FALSE;
  try {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      if (!state->hook || !take_clicked_link(*state, action)) return FALSE;  // the navigation hook decides
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    if (!asks_for_download(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
      webkit_policy_decision_use(decision);
    } else if (state->hook) {
      webkit_policy_decision_download(decision);
    } else {
      webkit_policy_decision_ignore(decision);
    }
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

// ----- Where each file goes

fs::path proposal_folder() {
  if (auto folder = download_dir()) return *folder;
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  return ec ? fs::path{} : here;
}

// A symbolic link counts as an entry only when its target exists.
bool entry_exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool ask_hook(const Download& download, WebKitDownload* native, DownloadEvent event) {
  try {
    return download.hook(WebViewRef{webkit_download_get_web_view(native)}, event);
  } catch (...) {
    return false;
  }
}

// The file is claimed only after the hook has answered, under the name the
// hook left; if that name was taken meanwhile, the numbering goes on from the
// suggested name.
gboolean on_decide_destination(WebKitDownload* native, const char* suggested, gpointer) {
  auto* download = object_data<Download>(native, kDownloadKey);
  if (!download) {
    webkit_download_cancel(native);
    return TRUE;
  }
  try {
    const std::string name = sanitize_download_name(suggested ? suggested : "");
    const fs::path proposal = propose_download_path(proposal_folder(), name, entry_exists);
    fs::path destination = proposal;
    download->requested = true;
    if (!ask_hook(*download, native, DownloadRequested{download->url, destination}) ||
        destination.filename().empty()) {
      webkit_download_cancel(native);
      return TRUE;
    }
    const std::string base = destination.filename() == proposal.filename() ? name : destination.filename().string();
    auto claimed = claim_download_file(destination, base);
    if (!claimed) {
      webkit_download_cancel(native);
      return TRUE;
    }
    download->file = std::move(*claimed);
    // The file is ours and empty: WebKit may write into it. Never hand WebKit
    // a name it did not get from us: it deletes an existing file it may not
    // overwrite.
    webkit_download_set_allow_overwrite(native, TRUE);
    webkit_download_set_destination(native, download->file->path.c_str());
  } catch (...) {
    webkit_download_cancel(native);
  }
  return TRUE;
}

void on_failed(WebKitDownload* native, GError*, gpointer) {
  auto* download = object_data<Download>(native, kDownloadKey);
  if (!download) return;
  download->failed = true;
  // WebKit removes a destination it had started writing; one it never opened
  // is still our empty claim.
  if (download->file) release_download_file(*download->file);
}

void on_finished(WebKitDownload* native, gpointer) {
  auto* download = object_data<Download>(native, kDownloadKey);
  if (!download || !download->requested) return;
  std::optional<fs::path> saved;
  if (!download->failed && download->file) saved = download->file->path;
  (void)ask_hook(*download, native, DownloadFinished{download->url, std::move(saved), !download->failed});
}

void on_download_started(WebKitNetworkSession*, WebKitDownload* native, gpointer view) {
  // The session is shared by all views; every view hears every download.
  if (webkit_download_get_web_view(native) != view) return;
  auto* state = object_data<ViewDownloads>(view, kViewKey);
  try {
    WebKitURIRequest* request = webkit_download_get_request(native);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    auto address = uri ? url::parse(uri) : std::nullopt;
    if (!state || !state->hook || !address) {
      webkit_download_cancel(native);
      return;
    }
    attach(native, kDownloadKey, std::make_unique<Download>(state->hook, std::move(*address)));
  } catch (...) {
    webkit_download_cancel(native);
    return;
  }
  g_signal_connect(native, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(native, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(native, "finished", G_CALLBACK(on_finished), nullptr);
}

void watch_download_links(WebKitWebView* view) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  add_document_start_script(manager, DOWNLOAD_LINKS_SCRIPT, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, kScriptWorld);
  webkit_user_content_manager_register_script_message_handler(manager, kLinkMessage, kScriptWorld);
  g_signal_connect_object(manager, (std::string("script-message-received::") + kLinkMessage).c_str(),
                          G_CALLBACK(on_link_clicked), view, GConnectFlags{});
}

}  // namespace

void connect_download_hooks(WebKitWebView* view, const WindowState& state) {
  attach(view, kViewKey, std::make_unique<ViewDownloads>(ViewDownloads{.hook = state.on_download, .clicked_links = {}}));
  if (state.on_download) watch_download_links(view);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect_object(webkit_web_view_get_network_session(view), "download-started",
                          G_CALLBACK(on_download_started), view, GConnectFlags{});
}

}  // namespace shell
