#include "download_files.hpp"

#include <sys/stat.h>
#include <webkit/webkit.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app_state.hpp"
#include "core/download_names.hpp"
#include "core/partial_download.hpp"
#include "network_session.hpp"
#include "shell/log.hpp"
#include "shell/paths.hpp"
#include "shell/window.hpp"
#include "toolkit/gref.hpp"
#include "toolkit/guard.hpp"
#include "handles.hpp"
#include "url/url.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

namespace fs = std::filesystem;

constexpr char kDownloadKey[] = "brisvelde-download";
constexpr char kUnfinishedKey[] = "brisvelde-unfinished-downloads";
// WebKit writes into "<destination>.wkdownload" and renames it to the
// destination when the data is complete.
constexpr std::string_view kWebViewPartSuffix = ".wkdownload";

// The app's running downloads, so that ending the app removes what they
// wrote, and where their records are. One per application.
struct UnfinishedDownloads {
  fs::path records;
  std::vector<GRef<WebKitDownload>> running;
};
using SharedUnfinished = std::shared_ptr<UnfinishedDownloads>;

// What one download needs until it ends. Owned by the WebKitDownload, which
// may outlive the window it started in; so it keeps its own copy of the hook
// and points at nothing of the window's.
struct Download {
  Download(DownloadHook h, url::Url u, const SharedUnfinished& unfinished)
      : hook(std::move(h)), url(std::move(u)), app(unfinished) {}
  DownloadHook hook;
  url::Url url;
  std::weak_ptr<UnfinishedDownloads> app;
  bool requested = false;  // the hook has seen the request
  bool failed = false;
  std::optional<PartialDownload> partial;
  std::optional<fs::path> saved;
};

Download* download_of(WebKitDownload* native) {
  return static_cast<Download*>(g_object_get_data(G_OBJECT(native), kDownloadKey));
}

// The one choice of the folder: the user's download folder, else the
// working folder.
fs::path download_folder() {
  if (auto folder = download_dir()) return *folder;
  std::error_code ec;
  fs::path here = fs::current_path(ec);
  return ec ? fs::path{} : here;
}

void not_saved(const Download& download, std::string_view reason) {
  log_notice("download from " + address_for_log(download.url) + " not saved: " + std::string(reason));
}

bool ask_hook(const Download& download, WebKitDownload* native, DownloadEvent event) {
  return download.hook(Handles::web_view(webkit_download_get_web_view(native)), event);
}

void discard(Download& download) noexcept {
  if (download.partial) discard_partial_download(*download.partial, kWebViewPartSuffix);
  download.partial.reset();
}

void forget_running(const Download& download, WebKitDownload* native) {
  if (auto app = download.app.lock()) {
    std::erase_if(app->running, [&](const GRef<WebKitDownload>& d) { return d.get() == native; });
  }
}

void decide_destination(Download& download, WebKitDownload* native, const char* suggested) {
  const auto app = download.app.lock();
  if (!app) {
    webkit_download_cancel(native);
    return;
  }
  const std::string name = sanitize_download_name(suggested ? suggested : "");
  const fs::path folder = download_folder();
  download.requested = true;
  if (!ask_hook(download, native, DownloadRequested{download.url, folder / name})) {
    not_saved(download, "the download hook refused it");
    webkit_download_cancel(native);
    return;
  }
  auto started = start_partial_download(folder, name, app->records, new_download_token());
  if (!started) {
    not_saved(download, started.error().message);
    webkit_download_cancel(native);
    return;
  }
  download.partial = std::move(*started);
  // The partial file is ours and empty: WebKit may write into it. Never hand
  // WebKit a name it did not get from us: it deletes an existing file it may
  // not overwrite.
  webkit_download_set_allow_overwrite(native, TRUE);
  webkit_download_set_destination(native, download.partial->partial().c_str());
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

// Whether the partial file holds every byte that came, and those are every
// byte the server announced.
bool is_whole(const Download& download, WebKitDownload* native) {
  struct stat st {};
  if (::lstat(download.partial->partial().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const guint64 received = webkit_download_get_received_data_length(native);
  if (static_cast<guint64>(st.st_size) != received) return false;
  WebKitURIResponse* response = webkit_download_get_response(native);
  if (!response) return true;
  // An encoded body's announced length is that of its encoded form.
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  const char* encoding = headers ? soup_message_headers_get_one(headers, "Content-Encoding") : nullptr;
  const guint64 announced = webkit_uri_response_get_content_length(response);
  return announced == 0 || (encoding && g_ascii_strcasecmp(encoding, "identity") != 0) || announced == received;
}

void on_failed(WebKitDownload* native, GError* error, gpointer) {
  Download* download = download_of(native);
  if (!download) return;
  // Whoever cancelled it (the shell itself) said why. The error's own text
  // may name the file.
  const bool cancelled = error && g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
  if (!cancelled && !download->failed && download->partial) {
    guarded("download failed", [&] { not_saved(*download, "the transfer failed"); });
  }
  download->failed = true;
  discard(*download);
}

void complete(Download& download, WebKitDownload* native) {
  if (download.failed || !download.partial) return;
  if (!is_whole(download, native)) {
    not_saved(download, "its data is incomplete");
  } else if (auto finished = finish_partial_download(*download.partial)) {
    download.saved = std::move(*finished);
    download.partial.reset();
    return;
  } else {
    not_saved(download, finished.error().message);
  }
  download.failed = true;
  discard(download);
}

void on_finished(WebKitDownload* native, gpointer) {
  Download* download = download_of(native);
  if (!download) return;
  guarded("download finished", [&] {
    complete(*download, native);
    forget_running(*download, native);
    if (!download->requested) return;
    (void)ask_hook(*download, native, DownloadFinished{download->url, download->saved, !download->failed});
  });
}

// The app ends at once, whatever still runs: what its downloads wrote goes
// with it. WebKit's own cancellation would come too late, from a loop that
// no longer runs.
void on_shutdown(GApplication*, gpointer data) {
  auto& unfinished = **static_cast<SharedUnfinished*>(data);
  guarded("downloads at the end", [&] {
    for (const auto& native : std::exchange(unfinished.running, {})) {
      if (Download* download = download_of(native.get())) {
        download->failed = true;
        discard(*download);
      }
      webkit_download_cancel(native.get());
    }
  });
}

// The application's list of running downloads, made with the first window:
// that is when the records of downloads a crash cut short are acted on.
SharedUnfinished unfinished_downloads(GtkApplication* application) {
  auto* existing = static_cast<SharedUnfinished*>(g_object_get_data(G_OBJECT(application), kUnfinishedKey));
  if (existing) return *existing;
  auto unfinished = std::make_shared<UnfinishedDownloads>();
  unfinished->records = application_data_dir(app_state(application).shell_context.application_id) / "unfinished-downloads";
  remove_abandoned_downloads(unfinished->records, kWebViewPartSuffix);
  auto* held = new SharedUnfinished(unfinished);
  g_object_set_data_full(G_OBJECT(application), kUnfinishedKey, held,
                         [](gpointer p) { delete static_cast<SharedUnfinished*>(p); });
  g_signal_connect(application, "shutdown", G_CALLBACK(on_shutdown), held);
  return unfinished;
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
  GtkApplication* application = gtk_window_get_application(state.window);
  if (!application) {
    log_notice("download from " + address_for_log(*address) + " not saved: the window has no application");
    return false;
  }
  const SharedUnfinished unfinished = unfinished_downloads(application);
  auto download = std::make_unique<Download>(state.on_download, std::move(*address), unfinished);
  g_object_set_data_full(G_OBJECT(native), kDownloadKey, download.release(),
                         [](gpointer p) { delete static_cast<Download*>(p); });
  unfinished->running.push_back(GRef<WebKitDownload>::retain(native));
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
  if (GtkApplication* application = gtk_window_get_application(state.window)) {
    guarded("unfinished downloads", [&] { (void)unfinished_downloads(application); });
  }
  state.connections.push_back(connect_signal(webkit_web_view_get_network_session(state.web_view.get()),
                                             "download-started", on_download_started, &state));
}

}  // namespace shell
