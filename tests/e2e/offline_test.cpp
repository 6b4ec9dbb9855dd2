// The offline page: shown in place of the error when the site cannot be
// reached, and nowhere else. The page runs no script, so the tests read the
// screen: its card is compared with the probe's rendering of the embedded
// page, and its plum button is found and clicked there.
#include <thread>

#include "harness/screen.hpp"
#include "harness/shell_pages.hpp"
#include "probe_run.hpp"

namespace e2e {
namespace {

const Rgb kPlum = rgb("#73205F");
// A corner of the suite's 1600 x 1200 screen that no window covers.
constexpr int kAwayX = 1590, kAwayY = 1190;

// The button is the page's only solid plum area; no test page uses plum.
std::optional<Rect> offline_button(const Image& screen) { return screen.solid_area(kPlum, 60); }

std::optional<Rect> offline_card(const Image& screen) { return shell_page_card(screen); }

class Offline : public ProbeTest {
 protected:
  // The offline page's card as the web view draws the embedded page itself.
  const Image& reference_card() {
    static std::optional<Image> card;
    if (!card) {
      auto shown = show_in_probe("brisvelde-asset://app/");
      std::optional<Rect> found;
      Image screen(0, 0, {});
      eventually([&] { return (found = offline_card(screen = capture_screen(display()))).has_value(); }, 30s);
      if (found) card = screen.crop(*found);
      shown.reset();
    }
    if (!card) ADD_FAILURE() << "the probe never showed the offline page";
    return card ? *card : empty_image();
  }

  // Waits until the screen shows the offline page; its card, or nothing.
  std::optional<Rect> wait_offline_page(Image& screen, std::chrono::milliseconds timeout = 30s) {
    std::optional<Rect> card;
    eventually([&] { return (card = offline_card(screen = capture_screen(display()))).has_value(); }, timeout);
    return card;
  }

  // The web view may draw the same text with slightly different edges from
  // one paint to the next; another text or layout differs in thousands of
  // pixels, and by far more than this tolerance.
  void expect_same_card(const Image& card, const Image& reference) {
    const int differing = card.differing_pixels(reference, 48);
    EXPECT_LE(differing, 50) << "the card is not the offline page's";
    if (differing == 0) return;
    card.save_ppm((scratch() / "card.ppm").string());
    reference.save_ppm((scratch() / "reference.ppm").string());
  }

  // A click that brings no pointer motion into a newly shown window does
  // not reach the page, so the pointer always comes from outside the window.
  void click_link(AppInstance& app, const std::string& where) {
    move_pointer(display(), kAwayX, kAwayY);
    app.click(where);
  }
  void click_on_screen(Rect target) {
    move_pointer(display(), kAwayX, kAwayY);
    click_screen(display(), target.centre_x(), target.centre_y());
  }

  static std::string site() { return server().origin() + "/"; }

  bool offline_page_on_screen() { return offline_button(capture_screen(display())).has_value(); }

  static const Image& empty_image() {
    static const Image empty(0, 0, {});
    return empty;
  }
};

class UntrustedCertificate {
 public:
  UntrustedCertificate(HttpsServer& server, const std::filesystem::path& dir) : m_server(server) {
    std::filesystem::create_directories(dir);
    int status = 0;
    run_command({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", (dir / "key.pem").string(), "-out", (dir / "cert.pem").string(), "-days", "2", "-subj",
                 "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"},
                &status);
    if (status != 0) throw std::runtime_error("openssl could not make a certificate");
    m_server.use_certificate(dir / "cert.pem", dir / "key.pem");
  }
  ~UntrustedCertificate() {
    const std::filesystem::path trusted = BRISVELDE_TEST_TLS_DIR;
    m_server.use_certificate(trusted / "cert.pem", trusted / "key.pem");
  }
  UntrustedCertificate(const UntrustedCertificate&) = delete;
  UntrustedCertificate& operator=(const UntrustedCertificate&) = delete;

 private:
  HttpsServer& m_server;
};

// A page with one big link, which reports where the link is under `key`.
std::string page_with_link(const std::string& key, const std::string& href, const std::string& script = "") {
  return html_page("<style>a { display: block; width: 300px; padding: 30px; font-size: 24px; }</style>",
                   "<a id=\"link\" href=\"" + href + "\">Verder</a><script>locate('" + key +
                       "', document.getElementById('link'));" + script + "</script>");
}

TEST_F(Offline, TheFailedAddressKeepsTheOfflineDocumentWithoutTheSitesOrigin) {
  // The shell's part, seen from inside the document: the embedded page under
  // the address that failed, with an opaque origin of its own.
  ServerDown down(server());
  const auto loads = probe({site() + "pagina?x=1"}, "/index.html");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_FALSE(loads[0].failure) << "the failure reached the web view's own handling";
  EXPECT_EQ(loads[0].uri, site() + "pagina?x=1");
  // The document itself has no address of the site's: it could neither
  // read the site's storage nor send the site's cookies.
  EXPECT_EQ(loads[0].document, R"({"url":"about:blank","origin":"null","title":"Brisvelde","heading":"Geen verbinding"})");
}

TEST_F(Offline, TheAppStartsOnTheOfflinePageAndRetriesIntoTheSite) {
  const Image& reference = reference_card();
  ASSERT_GT(reference.width(), 0);
  server().page("/", html_page("", "<p>Welkom</p><script>report('retried', location.href)</script>"));
  auto down = std::make_unique<ServerDown>(server());
  auto app = start_app();
  ASSERT_TRUE(app->wait_window()) << app->output();

  Image screen(0, 0, {});
  const auto card = wait_offline_page(screen);
  screenshot("offline-page");
  ASSERT_TRUE(card) << "no offline page on the screen";
  expect_same_card(screen.crop(*card), reference);

  down.reset();  // the site is back
  const auto button = offline_button(screen);
  ASSERT_TRUE(button);
  click_on_screen(*button);
  EXPECT_EQ(server().wait_report("retried"), site()) << app->output();
  EXPECT_TRUE(eventually([&] { return !offline_page_on_screen(); }));
}

TEST_F(Offline, AConnectionResetMidNavigationShowsTheOfflinePageAndLeavesTheSiteIntact) {
  const Image& reference = reference_card();
  ASSERT_GT(reference.width(), 0);
  server().page("/", page_with_link("reset-link", "/onderweg", R"(
    const visits = Number(localStorage.getItem('visits') || 0) + 1;
    localStorage.setItem('visits', visits);
    report('reset-home', {visits, cookie: document.cookie});
    document.cookie = 'sessie=behouden; Max-Age=3600; Secure; SameSite=Lax';)"));
  server().route("/onderweg", [](const Request&) {
    Response reset;
    reset.reset_connection = true;
    return reset;
  });
  auto app = start_app();
  EXPECT_EQ(server().wait_report("reset-home"), R"({"visits":1,"cookie":""})") << app->output();
  const auto link = server().wait_report("reset-link");
  ASSERT_TRUE(link);
  click_link(*app, *link);

  Image screen(0, 0, {});
  const auto card = wait_offline_page(screen);
  screenshot("after-reset");
  ASSERT_TRUE(card) << "no offline page after the reset";
  expect_same_card(screen.crop(*card), reference);
  EXPECT_TRUE(server().was_requested("/onderweg"));

  // The site's own data went through the failure untouched.
  const auto button = offline_button(screen);
  ASSERT_TRUE(button);
  click_on_screen(*button);
  EXPECT_EQ(server().wait_report("reset-home"), R"({"visits":2,"cookie":"sessie=behouden"})");
}

TEST_F(Offline, AnUntrustedCertificateStopsTheLoadWithoutTheOfflinePage) {
  const Rgb green = rgb("#0A7F3F");
  server().page("/", page_with_link("tls-link", "/verder", "document.body.style.background = '#0A7F3F';"));
  server().page("/verder", html_page("", "<script>report('verder', 'geladen')</script>"));
  auto app = start_app();
  const auto link = server().wait_report("tls-link");
  ASSERT_TRUE(link) << app->output();
  ASSERT_TRUE(eventually([&] { return capture_screen(display()).count(green) > 10000; }));

  UntrustedCertificate untrusted(server(), scratch() / "untrusted");
  click_link(*app, *link);
  // The web view replaces the page with its own error page.
  EXPECT_TRUE(eventually([&] { return capture_screen(display()).count(green) == 0; }, 30s));
  std::this_thread::sleep_for(1s);
  screenshot("untrusted");
  EXPECT_FALSE(offline_page_on_screen());
  EXPECT_FALSE(server().was_requested("/verder"));
  EXPECT_TRUE(server().reports("verder").empty());
}

TEST_F(Offline, TheSitesOwnErrorPagesStay) {
  for (const int status : {404, 500}) {
    SCOPED_TRACE(status);
    const std::string key = "error-" + std::to_string(status);
    server().route("/", [status, key](const Request&) {
      return Response{status, "text/html; charset=utf-8",
                      html_page("", "<h1>Eigen foutpagina</h1><script>"
                                    "addEventListener('keyup', e => { if (e.key === 'Escape') report('" +
                                        key + "-later', 'nog hier'); });"
                                    "report('" + key + "', 'getoond')</script>"),
                      {}};
    });
    auto app = start_app();
    EXPECT_EQ(server().wait_report(key), "getoond") << app->output();
    // The barrier: the site's own page still hears a key pressed after it
    // was shown, so nothing took its place meanwhile.
    ASSERT_TRUE(app->wait_window());
    app->key("Escape");
    EXPECT_EQ(server().wait_report(key + "-later"), "nog hier") << app->output();
    EXPECT_FALSE(offline_page_on_screen());
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0);
  }
}

TEST_F(Offline, AFrameThatCannotBeFetchedLeavesItsPage) {
  server().route("/kapot", [](const Request&) {
    Response reset;
    reset.reset_connection = true;
    return reset;
  });
  server().page("/", html_page("", R"(<iframe id="frame" src="/kapot"></iframe><script>
    const id = String(Math.random()).slice(2);
    setTimeout(() => report('framed', id), 2000);
    report('framed-page', id);</script>)"));
  auto app = start_app();
  const auto id = server().wait_report("framed-page");
  ASSERT_TRUE(id) << app->output();
  ASSERT_TRUE(eventually([&] { return server().was_requested("/kapot"); }));
  // Still the same document well after its frame failed.
  EXPECT_EQ(server().wait_report("framed"), id);
  EXPECT_FALSE(offline_page_on_screen());
}

TEST_F(Offline, ARefusedNavigationKeepsThePageAndShowsNoOfflinePage) {
  struct Case {
    std::string target;
    std::vector<std::string> launches;
  };
  const Case cases[] = {
      {"https://elders.example/pagina", {"open https://elders.example/pagina"}},
      // The shell's own scheme is refused like any other, and is no address
      // for the desktop either.
      {"brisvelde-asset://app/", {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::string key = "refused-" + std::to_string(++n);
    server().page("/", page_with_link(key + "-link", c.target, "const key = '" + key + R"(';
      const id = String(Math.random()).slice(2);
      addEventListener('pagehide', () => report(key + '-pagehide', id));
      report(key + '-document', id);
      document.getElementById('link').addEventListener('click',
          () => setTimeout(() => report(key + '-after-click', id), 1500));)"));
    auto app = start_app();
    const auto id = server().wait_report(key + "-document");
    const auto link = server().wait_report(key + "-link");
    ASSERT_TRUE(id && link) << app->output();
    click_link(*app, *link);
    // The same document is still there well after the click.
    EXPECT_EQ(server().wait_report(key + "-after-click"), id);
    EXPECT_TRUE(server().reports(key + "-pagehide").empty());
    EXPECT_FALSE(offline_page_on_screen());
    EXPECT_EQ(app->launches(), c.launches);
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0);
  }
}

}  // namespace
}  // namespace e2e
