// A test program, never shipped. It builds a shell window labelled "main"
// around the test build's own context (grant table and asset scheme
// included) with the link hand-off facility, but without the navigation
// guard, so that a page on the shell's asset scheme can be shown in it. For
// each address in BRISVELDE_PROBE_URLS (one a line) it loads the page, sends
// requests over the request channel from the page's own script world, as a
// page would, and prints "answers <JSON>" with what the page saw. Then it ends.
#include <webkit/webkit.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app_context.hpp"
#include "link_handoff.hpp"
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

constexpr char kAsk[] =
    "const ask = (detail) => new Promise((resolve) => {"
    "  addEventListener('brisvelde-answer', (e) => resolve(e.detail.error), {once: true});"
    "  dispatchEvent(new CustomEvent('brisvelde-request', {detail}));"
    "});"
    "return JSON.stringify({url: location.href, webkit: typeof window.webkit, answers: ["
    "  await ask({cmd: 'plugin:link-handoff|open', args: {url: 'https://elders.example/'}}),"
    "  await ask({cmd: 'plugin:app|name'}),"
    "  await ask({cmd: 'open'}),"
    "  await ask('plugin:app|name')]});";

struct Probe {
  std::vector<std::string> urls;
  std::size_t next = 0;
  GRef<GtkApplication> application;
  WebKitWebView* view = nullptr;
};

Probe& probe() {
  static Probe p;
  return p;
}

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void load_next() {
  Probe& p = probe();
  if (p.next >= p.urls.size()) {
    say("finished");
    g_application_quit(G_APPLICATION(p.application.get()));
    return;
  }
  webkit_web_view_load_uri(p.view, p.urls[p.next++].c_str());
}

void on_answers(GObject* view, GAsyncResult* result, gpointer) {
  GUniqueOut<GError> error;
  auto value = GRef<JSCValue>::adopt(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, error.out()));
  if (value) {
    GUnique<char> text(jsc_value_to_string(value.get()));
    say(std::string("answers ") + (text ? text.get() : "null"));
  } else {
    say(std::string("failed ") + (error ? error->message : "?"));
  }
  load_next();
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  // In the page's own world, where pages run their scripts.
  webkit_web_view_call_async_javascript_function(view, kAsk, -1, nullptr, nullptr, nullptr, nullptr, on_answers,
                                                 nullptr);
}

shell::Result<void> open_probe_window(const shell::AppHandle& app) {
  Probe& p = probe();
  // Trusts the test server as the test build does, for comparisons with it.
  if (auto trusted = brisvelde::test_build::trust_test_server(app); !trusted) return trusted;
  p.application = GRef<GtkApplication>::retain(shell::NativeAccess::application(app));
  if (p.urls.empty()) return std::unexpected(std::string("no addresses to load"));
  auto start = url::parse(p.urls[p.next++]);
  if (!start) return std::unexpected("'" + p.urls.front() + "' does not parse");
  auto window = shell::build_window(
      app,
      shell::WindowSpec{.label = "main", .start_url = std::move(*start), .title = "probe", .inner_size = {800, 600}});
  if (!window) return std::unexpected(window.error());
  auto view = window->web_view();
  if (!view) return std::unexpected(std::string("the probe window has no web view"));
  p.view = shell::NativeAccess::web_view(*view);
  g_signal_connect(p.view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  return {};
}

}  // namespace

int main() {
  Probe& p = probe();
  const char* urls = std::getenv("BRISVELDE_PROBE_URLS");
  std::istringstream lines(urls ? urls : "");
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) p.urls.push_back(line);
  }
  auto context = brisvelde::build_app_context(shell::EmbeddedAssets{brisvelde::generated::web_assets});
  if (!context) {
    std::fprintf(stderr, "probe: %s\n", context.error().message.c_str());
    return 1;
  }
  auto builder = shell::AppBuilder::with_defaults();
  builder.register_facility(brisvelde::link_handoff_facility());
  builder.set_setup(open_probe_window);
  auto app = std::move(builder).build(std::move(*context));
  if (!app) {
    std::fprintf(stderr, "probe: %s\n", app.error().message.c_str());
    return 1;
  }
  return shell::run_event_loop(std::move(*app));
}
