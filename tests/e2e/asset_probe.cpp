// A test program, never shipped. It builds a shell window around the test
// build's own context, asset scheme included, but without any navigation
// guard, so the end-to-end tests can see in a real web view what the scheme
// answers and what the shell shows when a load fails. Like the test build,
// it trusts the test server's certificate. It reads what to do
// from its environment:
//   BRISVELDE_PROBE_URLS           addresses to load in turn, one a line
//   BRISVELDE_PROBE_OUT            folder for the documents' bytes (<n>.body)
//   BRISVELDE_PROBE_OFFLINE_ASSET  the window's page for network failures
//   BRISVELDE_PROBE_HOLD           keep the window open after the last load
// and prints, for load n: "load n <address>", "failed <domain> <code>" when
// the load failed, then "uri", "status", "content-type", one "header" line a
// header, "document <JSON>" and "done n". After the last load it prints
// "finished", and ends unless told to hold.
#include <webkit/webkit.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_context.hpp"
#include "shell/app.hpp"
#include "toolkit/gref.hpp"
#include "toolkit/native.hpp"
#include "shell/window.hpp"
#include "test_build.hpp"
#include "web_assets.hpp"

namespace {

using shell::GRef;
using shell::GUnique;
using shell::GUniqueOut;

// What a probe script may read of the document it lands on.
constexpr char kDocumentFacts[] =
    "JSON.stringify({url: location.href, origin: self.origin, title: document.title,"
    " heading: (document.querySelector('h1') || {}).textContent || null})";

struct Probe {
  std::vector<std::string> urls;
  std::filesystem::path out;
  bool hold = false;
  GRef<GtkApplication> application;
  WebKitWebView* view = nullptr;
  int current = -1;  // -1 while the start page loads
  unsigned settle = 0;
};

Probe& probe() {
  static Probe p;
  return p;
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void next_load();

void finish_load() {
  say("done " + std::to_string(probe().current));
  next_load();
}

void on_document_facts(GObject* view, GAsyncResult* result, gpointer) {
  GUniqueOut<GError> error;
  auto value = GRef<JSCValue>::adopt(
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, error.out()));
  if (value) {
    GUnique<char> text(jsc_value_to_string(value.get()));
    say(std::string("document ") + (text ? text.get() : "null"));
  } else {
    say(std::string("document-error ") + (error ? error->message : "?"));
  }
  finish_load();
}

void on_body(GObject* resource, GAsyncResult* result, gpointer) {
  gsize length = 0;
  GUniqueOut<GError> error;
  GUnique<char> data(reinterpret_cast<char*>(
      webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(resource), result, &length, error.out())));
  const auto file = probe().out / (std::to_string(probe().current) + ".body");
  std::ofstream(file, std::ios::binary).write(data ? data.get() : "", static_cast<std::streamsize>(data ? length : 0));
  say("body " + file.string());
  webkit_web_view_evaluate_javascript(probe().view, kDocumentFacts, -1, nullptr, nullptr, nullptr, on_document_facts,
                                      nullptr);
}

void report_load() {
  Probe& p = probe();
  const char* uri = webkit_web_view_get_uri(p.view);
  say(std::string("uri ") + (uri ? uri : ""));
  WebKitWebResource* resource = webkit_web_view_get_main_resource(p.view);
  WebKitURIResponse* response = resource ? webkit_web_resource_get_response(resource) : nullptr;
  if (!response) {
    say("no-response");
    finish_load();
    return;
  }
  say("status " + std::to_string(webkit_uri_response_get_status_code(response)));
  const char* mime = webkit_uri_response_get_mime_type(response);
  say(std::string("content-type ") + (mime ? mime : ""));
  if (SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response)) {
    SoupMessageHeadersIter it;
    soup_message_headers_iter_init(&it, headers);
    const char* name = nullptr;
    const char* value = nullptr;
    while (soup_message_headers_iter_next(&it, &name, &value)) say(std::string("header ") + name + ": " + value);
  }
  webkit_web_resource_get_data(resource, nullptr, on_body, nullptr);
}

void next_load() {
  Probe& p = probe();
  if (++p.current >= static_cast<int>(p.urls.size())) {
    say("finished");
    if (!p.hold) g_application_quit(G_APPLICATION(p.application.get()));
    return;
  }
  say("load " + std::to_string(p.current) + " " + p.urls[static_cast<std::size_t>(p.current)]);
  webkit_web_view_load_uri(p.view, p.urls[static_cast<std::size_t>(p.current)].c_str());
}

gboolean on_settled(gpointer) {
  Probe& p = probe();
  p.settle = 0;
  // A failed load is followed by the page shown in its place; report once
  // the view has nothing left to load.
  if (webkit_web_view_is_loading(p.view)) return G_SOURCE_REMOVE;
  if (p.current < 0) {
    next_load();
  } else {
    report_load();
  }
  return G_SOURCE_REMOVE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  Probe& p = probe();
  if (p.settle) g_source_remove(p.settle);
  p.settle = event == WEBKIT_LOAD_FINISHED ? g_timeout_add(300, on_settled, nullptr) : 0;
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer) {
  say(std::string("failed ") + g_quark_to_string(error->domain) + " " + std::to_string(error->code));
  return FALSE;
}

shell::Result<void> open_probe_window(const shell::AppHandle& app) {
  Probe& p = probe();
  // Trusts the test server as the test build does, for comparisons with it.
  if (auto trusted = brisvelde::test_build::trust_test_server(app); !trusted) return trusted;
  p.application = GRef<GtkApplication>::retain(shell::NativeAccess::application(app));
  auto start = url::parse("about:blank");
  if (!start) return std::unexpected(std::string("about:blank does not parse"));
  auto window = shell::build_window(app, shell::WindowSpec{
                                             .label = "probe",
                                             .start_url = std::move(*start),
                                             .title = "probe",
                                             .inner_size = {1200, 860},
                                             .offline_asset = env("BRISVELDE_PROBE_OFFLINE_ASSET"),
                                         });
  if (!window) return std::unexpected(window.error());
  auto view = window->web_view();
  if (!view) return std::unexpected(std::string("the probe window has no web view"));
  p.view = shell::NativeAccess::web_view(*view);
  // Connected after the shell's own handler, so a failure the shell answers
  // with its own page does not reach this one.
  g_signal_connect(p.view, "load-failed", G_CALLBACK(on_load_failed), nullptr);
  g_signal_connect(p.view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  return {};
}

}  // namespace

int main() {
  Probe& p = probe();
  std::istringstream urls(env("BRISVELDE_PROBE_URLS"));
  for (std::string line; std::getline(urls, line);) {
    if (!line.empty()) p.urls.push_back(line);
  }
  p.out = env("BRISVELDE_PROBE_OUT");
  p.hold = !env("BRISVELDE_PROBE_HOLD").empty();
  if (p.out.empty()) p.out = std::filesystem::temp_directory_path();

  auto context = brisvelde::build_app_context(shell::EmbeddedAssets{brisvelde::generated::web_assets});
  if (!context) {
    std::fprintf(stderr, "probe: %s\n", context.error().message.c_str());
    return 1;
  }
  auto builder = shell::AppBuilder::with_defaults();
  builder.set_setup(open_probe_window);
  auto app = std::move(builder).build(std::move(*context));
  if (!app) {
    std::fprintf(stderr, "probe: %s\n", app.error().message.c_str());
    return 1;
  }
  return shell::run_event_loop(std::move(*app));
}
