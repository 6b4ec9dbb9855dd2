// The test suite's own HTTPS server on 127.0.0.1, standing in for the home
// site. It runs on a thread of its own; tests register pages, and pages
// report what they saw by POSTing to /report/<key>.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

struct Request {
  std::string method;
  std::string path;   // without the query
  std::string query;  // without '?'
  std::string body;
  std::map<std::string, std::string> headers;  // names lowercased
};

struct Response {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // Instead of answering, reset the TCP connection (an RST, no TLS close),
  // as a failing network or server would.
  bool reset_connection = false;
  // Instead of answering, write these bytes as they are (inside TLS: no
  // status line, headers or framing unless they hold them), as a broken or
  // hostile server would ...
  std::optional<std::string> raw;
  // ... then keep the connection open, sending nothing more, for this long
  // before closing it: a server that stalls in the middle of its answer.
  std::chrono::milliseconds stall{0};
};

using Handler = std::function<Response(const Request&)>;

class HttpsServer {
 public:
  HttpsServer(std::filesystem::path cert, std::filesystem::path key);
  ~HttpsServer();
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  // The first start takes a free port, so that the suites of several builds
  // can run at once; a restart listens on the same port again, the one the
  // apps under test were given.
  void start();
  void stop();
  // Serves with another certificate from now on; a running server restarts
  // with it, which also drops every open connection.
  void use_certificate(std::filesystem::path cert, std::filesystem::path key);

  // Serves `path` (exact match, query ignored) with a fixed page or a handler.
  void page(const std::string& path, std::string html);
  void route(const std::string& path, Handler handler);

  // Waits for the next report under `key` that has not been taken yet, in
  // the order they arrived.
  std::optional<std::string> wait_report(const std::string& key,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Every report under `key` so far, taken or not, in the order the pages
  // sent them.
  std::vector<std::string> reports(const std::string& key);
  // Paths requested so far, in order.
  std::vector<std::string> requested_paths();
  bool was_requested(const std::string& path);

  [[nodiscard]] std::string origin() const;
  // The port the server listens on, once started.
  [[nodiscard]] std::uint16_t port() const { return m_port; }

  struct Impl;

 private:
  std::uint16_t m_port = 0;
  std::unique_ptr<Impl> m_impl;
};

// An attachment named `name` that announces `announced` bytes, sends
// `sent` of them, then stalls for `stall` and closes the connection: a slow
// download, or with a short stall a server that dies in the middle.
Response cut_short_download(const std::string& name, std::size_t announced, const std::string& sent,
                            std::chrono::milliseconds stall);

// The site unreachable while this lives. The suite's server is shared by
// every test: whatever a test does to it is undone when the test ends,
// failed or not.
class ServerDown {
 public:
  explicit ServerDown(HttpsServer& server) : m_server(server) { m_server.stop(); }
  ~ServerDown() { m_server.start(); }
  ServerDown(const ServerDown&) = delete;
  ServerDown& operator=(const ServerDown&) = delete;

 private:
  HttpsServer& m_server;
};

// Wraps page content with the report() helper and a UTF-8 document.
std::string html_page(const std::string& head, const std::string& body);

}  // namespace e2e
