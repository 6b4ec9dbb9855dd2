/*
 * Brings the app to one of its own pages by making the server or the web processes fail, then
 * leaves the server with a working home page. start_on() chooses by page name: server down at
 * start, a redirect to another host, or web processes killed twice. A page counts as shown when
 * shell_page_button() finds something; if that takes over 30 seconds the test is marked failed,
 * but the app is still returned.
 */
#include "own_page_test.hpp"

#include <signal.h>

#include "processes.hpp"
#include "shell_pages.hpp"

namespace e2e {

const std::vector<OwnPage>& own_pages() {
  static const std::vector<OwnPage> pages = {
      {"offline", "Geen verbinding", {"Opnieuw proberen"}},
      {"error", "Er ging iets mis", {"Opnieuw laden"}},
      {"elsewhere", "Deze pagina opent buiten de app", {"Openen in de browser", "Opnieuw proberen"}},
  };
  return pages;
}

std::string OwnPageTest::elsewhere_target() {
  return "https://127.0.0.1:" + std::to_string(server().port()) + "/elders/doel";
}

std::unique_ptr<AppInstance> OwnPageTest::start_on(const OwnPage& page, AppOptions options) {
  const std::string home = html_page("", "<h1>Thuis</h1><script>report('home', location.pathname)</script>");
  std::unique_ptr<AppInstance> app;
  const auto shown = [&] { return eventually([&] { return shell_page_button(display()).has_value(); }, 30s); };
  if (page.name == "offline") {
    // Lives to the end of this branch, so the home page is registered before the server answers
    // again.
    ServerDown down(server());
    app = start_app(std::move(options));
    if (!shown()) ADD_FAILURE() << "no offline page\n" << app->output();
    server().page("/", home);
  } else if (page.name == "elsewhere") {
    const std::string target = elsewhere_target();
    server().route("/", [target](const Request&) { return Response{302, "text/plain", "", {{"Location", target}}}; });
    app = start_app(std::move(options));
    if (!shown()) ADD_FAILURE() << "no elsewhere page\n" << app->output();
    server().page("/", home);
  } else if (page.name == "error") {
    server().page("/", home);
    app = start_app(std::move(options));
    // Ended twice: the window reloads the page after the first end only.
    for (int end = 0; end < 2 && app->running(); ++end) {
      std::vector<pid_t> processes;
      if (!eventually([&] { return !(processes = web_content_processes(app->pid())).empty(); }, 30s)) break;
      // The first load done, so that the end is the page's and not the start's.
      if (end == 0) (void)server().wait_report("home", 30s);
      for (const pid_t pid : processes) kill(pid, SIGKILL);
      // Takes the report of the reloaded page, so the second kill hits that page and not the one
      // before.
      if (end == 0) (void)server().wait_report("home", 30s);
    }
    if (!shown()) ADD_FAILURE() << "no error page\n" << app->output();
  } else {
    ADD_FAILURE() << "no way to the page '" << page.name << "'";
    return nullptr;
  }
  return app;
}

}  // namespace e2e
