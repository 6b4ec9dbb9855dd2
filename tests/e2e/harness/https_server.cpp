/*
 * Serves scripted HTTPS answers to the app under test and collects what its pages post back. A
 * server thread runs its own GLib main loop, where libsoup calls handle(); that logs the path,
 * then stores a report or turns the route's Response into an answer, a raw write or a reset. Test
 * threads meet it in Impl, whose mutex guards the shared maps and whose condition variable wakes
 * start() and wait_report(). Certificate and loop belong to one run of the thread, so a new
 * certificate needs stop() and start().
 */
#include "https_server.hpp"

#include <libsoup/soup.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <stdexcept>

#include "toolkit/gref.hpp"

namespace e2e {

using shell::GRef;
using shell::GUnique;
using shell::GUniqueOut;

namespace {

// A report and when the page sent it: the page's clock in milliseconds, and
// its own count of reports to order those of one millisecond.
struct Report {
  double sent = 0;
  std::uint64_t order = 0;
  std::string body;
};

}  // namespace

struct HttpsServer::Impl {
  // Read by the server thread without the mutex, so they may change only while no thread runs.
  std::filesystem::path cert, key;
  std::thread thread;
  GUnique<GMainContext> context;
  GUnique<GMainLoop> loop;

  // Guards the maps, the path list, ready and start_error.
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, Handler> routes;
  // In the order they arrived: the page's requests may overtake each
  // other on their several connections.
  std::map<std::string, std::vector<Report>> reports;
  std::map<std::string, std::size_t> taken;
  std::vector<std::string> requested;
  bool ready = false;
  std::string start_error;
};

namespace {

// Copies the message into plain strings. A header sent twice keeps its last value, as the map has
// one slot per lowercased name.
Request to_request(SoupServerMessage* msg) {
  Request r;
  r.method = soup_server_message_get_method(msg);
  GUri* uri = soup_server_message_get_uri(msg);
  r.path = g_uri_get_path(uri);
  if (const char* q = g_uri_get_query(uri)) r.query = q;
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  GUnique<GBytes> bytes(soup_message_body_flatten(body));
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  if (data) r.body.assign(data, size);
  SoupMessageHeadersIter it;
  soup_message_headers_iter_init(&it, soup_server_message_get_request_headers(msg));
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&it, &name, &value)) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    r.headers[lower] = value;
  }
  return r;
}

// Drops the connection beneath the TLS layer: with the bare socket closed first, no TLS goodbye
// can be written when the stream is released.
void reset(SoupServerMessage* msg) {
  GSocket* socket = soup_server_message_get_socket(msg);
  if (!socket) return;
  auto kept = GRef<GSocket>::retain(socket);
  // Taken from the server, so it neither answers nor closes TLS politely.
  auto stream = GRef<GIOStream>::adopt(soup_server_message_steal_connection(msg));
  // A zero linger time makes close() send an RST instead of a FIN.
  const linger abort_on_close{1, 0};
  setsockopt(g_socket_get_fd(kept.get()), SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
  g_socket_close(kept.get(), nullptr);
}

// Writes `bytes` on the message's connection, taken from the server, and
// closes it after `stall`. The connection waits on the server's own thread,
// which goes on serving other requests meanwhile.
void send_raw(SoupServerMessage* msg, const std::string& bytes, std::chrono::milliseconds stall) {
  auto stream = GRef<GIOStream>::adopt(soup_server_message_steal_connection(msg));
  if (!stream) return;
  (void)g_output_stream_write_all(g_io_stream_get_output_stream(stream.get()), bytes.data(), bytes.size(), nullptr,
                                  nullptr, nullptr);
  (void)g_output_stream_flush(g_io_stream_get_output_stream(stream.get()), nullptr, nullptr);
  // The heap copy of the stream reference keeps the connection open until the source is destroyed,
  // either after it fired or when the context goes at stop(). A stall of 0 closes on a later turn
  // of the loop.
  const GUnique<GSource> later(g_timeout_source_new(static_cast<guint>(stall.count())));
  g_source_set_callback(
      later.get(),
      [](gpointer data) -> gboolean {
        g_io_stream_close(static_cast<GRef<GIOStream>*>(data)->get(), nullptr, nullptr);
        return G_SOURCE_REMOVE;
      },
      new GRef<GIOStream>(std::move(stream)), [](gpointer data) { delete static_cast<GRef<GIOStream>*>(data); });
  g_source_attach(later.get(), g_main_context_get_thread_default());
}

// A page of html_page() says when it sent the report ("?sent=<ms>&order=<n>");
// any other is taken as sent when it arrived.
Report to_report(const Request& request) {
  // Arrival time in milliseconds since the Unix epoch, the same scale as the page's timeOrigin +
  // now(), so both kinds of report sort together.
  Report r{.sent = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count(),
           .order = 0,
           .body = request.body};
  std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)> params(
      g_uri_parse_params(request.query.c_str(), -1, "&", G_URI_PARAMS_NONE, nullptr), g_hash_table_unref);
  const auto* sent = params ? static_cast<const char*>(g_hash_table_lookup(params.get(), "sent")) : nullptr;
  const auto* order = params ? static_cast<const char*>(g_hash_table_lookup(params.get(), "order")) : nullptr;
  // Both or neither: sent=1700000000123.5&order=2 gives 1700000000123.5 and 2, while a lone sent
  // keeps the arrival time and order 0. g_ascii_strtod reads the dot as the decimal point whatever
  // the locale.
  if (sent && order) {
    r.sent = g_ascii_strtod(sent, nullptr);
    r.order = g_ascii_strtoull(order, nullptr, 10);
  }
  return r;
}

// Runs on the server thread; while a route's handler runs, no other request is served.
void handle(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer user_data) {
  auto& impl = *static_cast<HttpsServer::Impl*>(user_data);
  const Request request = to_request(msg);
  // Copied out under the lock and called after its release, so a handler may itself call route()
  // or reports() without deadlock, and a route replaced meanwhile does not disturb the running
  // call.
  Handler handler;
  {
    std::lock_guard lock(impl.mutex);
    impl.requested.push_back(request.path);
    // Reports win over routes: a route under this prefix is not consulted. The prefix is 8
    // characters long, so /report/home is stored under home.
    if (request.path.starts_with("/report/")) {
      impl.reports[request.path.substr(8)].push_back(to_report(request));
      impl.changed.notify_all();
      soup_server_message_set_status(msg, 204, nullptr);
      return;
    }
    if (auto it = impl.routes.find(request.path); it != impl.routes.end()) handler = it->second;
  }
  impl.changed.notify_all();
  Response response = handler ? handler(request) : Response{404, "text/plain", "not found", {}, false};
  if (response.reset_connection) {
    reset(msg);
    return;
  }
  if (response.raw) {
    send_raw(msg, *response.raw, response.stall);
    return;
  }
  soup_server_message_set_status(msg, static_cast<guint>(response.status), nullptr);
  auto* headers = soup_server_message_get_response_headers(msg);
  for (const auto& [name, value] : response.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  // Nothing is kept unless the handler says how: a page must not come from
  // an earlier test's cache.
  if (!soup_message_headers_get_one(headers, "Cache-Control")) {
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
  }
  // Copied, because response ends with this function while libsoup sends the body later.
  soup_server_message_set_response(msg, response.content_type.c_str(), SOUP_MEMORY_COPY, response.body.data(),
                                   response.body.size());
}

// The port the server's one listener took.
std::optional<std::uint16_t> listening_port(SoupServer* server) {
  const std::unique_ptr<GSList, decltype(&g_slist_free)> listeners(soup_server_get_listeners(server), g_slist_free);
  if (!listeners) return std::nullopt;
  GUniqueOut<GError> error;
  auto address = GRef<GSocketAddress>::adopt(g_socket_get_local_address(G_SOCKET(listeners->data), error.out()));
  if (!address || !G_IS_INET_SOCKET_ADDRESS(address.get())) return std::nullopt;
  return g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(address.get()));
}

}  // namespace

HttpsServer::HttpsServer(std::filesystem::path cert, std::filesystem::path key) : m_impl(std::make_unique<Impl>()) {
  m_impl->cert = std::move(cert);
  m_impl->key = std::move(key);
}

HttpsServer::~HttpsServer() { stop(); }

// Returns once the server listens, or throws with the reason it could not.
void HttpsServer::start() {
  if (m_impl->thread.joinable()) return;
  {
    std::lock_guard lock(m_impl->mutex);
    // Cleared before the thread starts, or the wait below would accept the flag of the previous
    // run.
    m_impl->ready = false;
    m_impl->start_error.clear();
  }
  // m_port is 0 before the first start, which asks for a free port; later it holds the port taken
  // then. The thread writes it through bound before setting ready, so start() returns with it in
  // place.
  m_impl->thread = std::thread([impl = m_impl.get(), port = m_port, bound = &m_port] {
    impl->context.reset(g_main_context_new());
    // From here this thread owns the context, and the server and the timeouts of send_raw() attach
    // to it.
    g_main_context_push_thread_default(impl->context.get());
    impl->loop.reset(g_main_loop_new(impl->context.get(), FALSE));
    GUniqueOut<GError> error;
    auto cert = GRef<GTlsCertificate>::adopt(
        g_tls_certificate_new_from_files(impl->cert.c_str(), impl->key.c_str(), error.out()));
    GRef<SoupServer> server;
    if (cert) {
      server = GRef<SoupServer>::adopt(SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, "tls-certificate", cert.get(), nullptr)));
      soup_server_add_handler(server.get(), nullptr, handle, impl, nullptr);
      soup_server_listen_local(server.get(), port,
                               static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_HTTPS | SOUP_SERVER_LISTEN_IPV4_ONLY),
                               error.out());
    }
    // A failed certificate leaves server null, but error is then set, so listening_port() is not
    // reached.
    const auto listening = error ? std::nullopt : listening_port(server.get());
    {
      std::lock_guard lock(impl->mutex);
      if (listening) *bound = *listening;
      else impl->start_error = error ? error->message : "it listens on no port";
      impl->ready = true;
    }
    impl->changed.notify_all();
    if (listening) g_main_loop_run(impl->loop.get());
    // The server goes before its context, and the iterations let callbacks already due run while
    // the context still exists.
    if (server) soup_server_disconnect(server.get());
    server = nullptr;
    while (g_main_context_iteration(impl->context.get(), FALSE)) {
    }
    g_main_context_pop_thread_default(impl->context.get());
    impl->loop.reset();
    impl->context.reset();
  });
  std::unique_lock lock(m_impl->mutex);
  m_impl->changed.wait(lock, [&] { return m_impl->ready; });
  // The thread is joined before the throw, so it is no longer joinable and a later start() tries
  // again.
  if (!m_impl->start_error.empty()) {
    std::string message = "test server: " + m_impl->start_error;
    lock.unlock();
    m_impl->thread.join();
    throw std::runtime_error(message);
  }
}

void HttpsServer::stop() {
  if (!m_impl->thread.joinable()) return;
  GMainLoop* loop = m_impl->loop.get();
  if (loop) {
    // The thread owns this context, so the quit is queued and runs inside the loop, even when
    // stop() comes just before g_main_loop_run(); a direct quit at that moment would be lost.
    g_main_context_invoke(
        m_impl->context.get(), [](gpointer l) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(l));
          return G_SOURCE_REMOVE;
        },
        loop);
  }
  m_impl->thread.join();
}

void HttpsServer::use_certificate(std::filesystem::path cert, std::filesystem::path key) {
  // Remembered first, so a server that was down stays down, with the new files ready for the next
  // start().
  const bool running = m_impl->thread.joinable();
  stop();
  m_impl->cert = std::move(cert);
  m_impl->key = std::move(key);
  if (running) start();
}

void HttpsServer::page(const std::string& path, std::string html) {
  route(path, [html = std::move(html)](const Request&) { return Response{200, "text/html; charset=utf-8", html, {}}; });
}

// Replaces an earlier handler of the path; the routes outlive stop() and start().
void HttpsServer::route(const std::string& path, Handler handler) {
  std::lock_guard lock(m_impl->mutex);
  m_impl->routes[path] = std::move(handler);
}

// Arrival order is the index: with two reports stored and one taken, it gives the second and
// raises the count to 2. On timeout the count stays, so a late report goes to the next call.
std::optional<std::string> HttpsServer::wait_report(const std::string& key, std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_impl->mutex);
  // A map reference stays valid while the wait releases the mutex and others insert keys.
  auto& taken = m_impl->taken[key];
  if (!m_impl->changed.wait_for(lock, timeout, [&] { return m_impl->reports[key].size() > taken; })) {
    return std::nullopt;
  }
  return m_impl->reports[key][taken++].body;
}

std::vector<std::string> HttpsServer::reports(const std::string& key) {
  std::vector<Report> sorted;
  {
    std::lock_guard lock(m_impl->mutex);
    sorted = m_impl->reports[key];
  }
  // Reports sent at 105 and 100 come out as 100, 105; at equal times the page's count decides, and
  // full ties keep arrival order.
  std::ranges::stable_sort(sorted, {}, [](const Report& r) { return std::pair(r.sent, r.order); });
  std::vector<std::string> bodies;
  bodies.reserve(sorted.size());
  for (auto& r : sorted) bodies.push_back(std::move(r.body));
  return bodies;
}

std::vector<std::string> HttpsServer::requested_paths() {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->requested;
}

bool HttpsServer::was_requested(const std::string& path) {
  auto paths = requested_paths();
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

std::string HttpsServer::origin() const { return "https://localhost:" + std::to_string(m_port); }

Response cut_short_download(const std::string& name, std::size_t announced, const std::string& sent,
                            std::chrono::milliseconds stall) {
  // With announced 1000 and sent abc, the client gets 3 bytes and waits for 997 more until the
  // connection closes after the stall.
  Response r;
  r.raw = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; "
          "filename=\"" + name + "\"\r\nContent-Length: " + std::to_string(announced) +
          "\r\nCache-Control: no-store\r\n\r\n" + sent;
  r.stall = stall;
  return r;
}

// The script comes before head, so scripts in head can already call report(). The count starts
// anew with each load, and keepalive lets a report outlive its page. In locate(), left 10, width
// 100, top 20 and height 30 in a window 800 high give 60 35 800.
std::string html_page(const std::string& head, const std::string& body) {
  return "<!doctype html><html><head><meta charset=\"utf-8\">"
         "<script>let reportsSent = 0;"
         "function report(key, value) {"
         " const sent = '?sent=' + (performance.timeOrigin + performance.now()) + '&order=' + ++reportsSent;"
         " return fetch('/report/' + key + sent, {method: 'POST', body: typeof value === 'string' ? value : "
         "JSON.stringify(value), keepalive: true}); }"
         "function locate(key, element) { const r = element.getBoundingClientRect();"
         " return report(key, Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2) + ' ' +"
         " window.innerHeight); }</script>" +
         head + "</head><body>" + body + "</body></html>";
}

}  // namespace e2e
