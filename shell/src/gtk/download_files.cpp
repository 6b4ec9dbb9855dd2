#include "download_files.hpp"

#include <webkit/webkit.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "core/download_claim.hpp"
#include "core/download_names.hpp"
#include "shell/log.hpp"
#include "shell/paths.hpp"
#include "shell/window.hpp"
#include "toolkit/guard.hpp"
#include "handles.hpp"
#include "url/url.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr char kDownloadKey[] = "brisvelde-download";

// What one download needs until it ends. Owned by the WebKitDownload, which
// may outlive the window it started in; so it keeps its own copy of the hook
// and points at nothing of the window's.
struct Download {
  Download(DownloadHook h, url::Url u) : hook(std::move(h)), url(std::move(u)) {}
  DownloadHook hook;
  url::Url url;
  bool requested = false;  // the hook has seen the request
  bool failed = false;
  std::optional<ClaimedFile> file;
};

Download* download_of(WebKitDownload* native) {
  return static_cast<Download*>(g_object_get_data(G_OBJECT(native), kDownloadKey));
}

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

void not_saved(const Download& download, std::string_view reason) {
  log_notice("download from " + address_for_log(download.url) + " not saved: " + std::string(reason));
}

bool ask_hook(const Download& download, WebKitDownload* native, DownloadEvent event) {
  return download.hook(Handles::web_view(webkit_download_get_web_view(native)), event);
}

// The file is claimed only after the hook has answered, under the name the
// hook left; if that name was taken meanwhile, the numbering goes on from the
// suggested name.
void decide_destination(Download& download, WebKitDownload* native, const char* suggested) {
  const std::string name = sanitize_download_name(suggested ? suggested : "");
  const fs::path proposal = propose_download_path(proposal_folder(), name, entry_exists);
  fs::path destination = proposal;
  download.requested = true;
  if (!ask_hook(download, native, DownloadRequested{download.url, destination})) {
    not_saved(download, "the download hook refused it");
    webkit_download_cancel(native);
    return;
  }
  if (destination.filename().empty()) {
    not_saved(download, "the download hook left no file name");
    webkit_download_cancel(native);
    return;
  }
  const std::string base = destination.filename() == proposal.filename() ? name : destination.filename().string();
  auto claimed = claim_download_file(destination, base);
  if (!claimed) {
    not_saved(download, claimed.error().message);
    webkit_download_cancel(native);
    return;
  }
  download.file = std::move(*claimed);
  // The file is ours and empty: WebKit may write into it. Never hand WebKit
  // a name it did not get from us: it deletes an existing file it may not
  // overwrite.
  webkit_download_set_allow_overwrite(native, TRUE);
  webkit_download_set_destination(native, download.file->path.c_str());
}

gboolean on_decide_destination(WebKitDownload* native, const char* suggested, gpointer) {
  Download* download = download_of(native);
  if (!download) {
    webkit_download_cancel(native);
    return TRUE;
  }
  const bool decided = guarded("download destination", false, [&] {
    decide_destination(*download, native, suggested);
    return true;
  });
  if (!decided) webkit_download_cancel(native);
  return TRUE;
}

void on_failed(WebKitDownload* native, GError*, gpointer) {
  Download* download = download_of(native);
  if (!download) return;
  download->failed = true;
  // WebKit removes a destination it had started writing; one it never opened
  // is still our empty claim.
  if (download->file) release_download_file(*download->file);
}

void on_finished(WebKitDownload* native, gpointer) {
  Download* download = download_of(native);
  if (!download || !download->requested) return;
  guarded("download finished", [&] {
    std::optional<fs::path> saved;
    if (!download->failed && download->file) saved = download->file->path;
    (void)ask_hook(*download, native, DownloadFinished{download->url, std::move(saved), !download->failed});
  });
}

bool adopt_download(const WindowState& state, WebKitDownload* native) {
  WebKitURIRequest* request = webkit_download_get_request(native);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  auto address = uri ? url::parse(uri) : std::nullopt;
  if (!address) {
    log_notice("download not saved: its address does not parse");
    return false;
  }
  if (!state.on_download) {
    log_notice("download from " + address_for_log(*address) + " not saved: the window saves no downloads");
    return false;
  }
  auto download = std::make_unique<Download>(state.on_download, std::move(*address));
  g_object_set_data_full(G_OBJECT(native), kDownloadKey, download.release(),
                         [](gpointer p) { delete static_cast<Download*>(p); });
  // The download owns these handlers' data; they go with it.
  g_signal_connect(native, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(native, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(native, "finished", G_CALLBACK(on_finished), nullptr);
  return true;
}

void on_download_started(WebKitNetworkSession*, WebKitDownload* native, gpointer data) {
  const auto& state = *static_cast<const WindowState*>(data);
  // The session is shared by all views; every window hears every download.
  if (webkit_download_get_web_view(native) != state.web_view.get()) return;
  if (!guarded("download started", false, [&] { return adopt_download(state, native); })) {
    webkit_download_cancel(native);
  }
}

}  // namespace

void save_downloads(WindowState& state) {
  state.connections.push_back(connect_signal(webkit_web_view_get_network_session(state.web_view.get()),
                                             "download-started", on_download_started, &state));
}

}  // namespace shell
