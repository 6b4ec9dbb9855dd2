// Downloads land in the download folder without asking: download links,
// attachments and content the view cannot show; numbered names; hostile
// names; the folder from the user's settings, the home folder or the user
// database; nothing shown on the way.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "harness/app_test.hpp"
#include "harness/processes.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class Downloads : public AppTest {
 protected:
  // Configured in user-dirs.dirs, relative to the home folder, and not made
  // yet: the app has to find it there and create it.
  fs::path folder() const { return home() / "Binnengehaald"; }

  std::unique_ptr<AppInstance> start(std::map<std::string, std::string> env = {}) {
    fs::create_directories(scratch() / "config");
    std::ofstream(scratch() / "config" / "user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"$HOME/Bureaublad\"\nXDG_DOWNLOAD_DIR=\"$HOME/Binnengehaald\"\n";
    env.emplace("XDG_CONFIG_HOME", (scratch() / "config").string());
    return start_app({.env = std::move(env)});
  }

  // The same test server under another host name is another site.
  static std::string elders(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(server().port()) + path;
  }

  // A home-site page with one control per entry of `links` (id, attributes).
  // Controls report where they are under "<id>"; the control "status"
  // reports the page's token under "token"; leaving the page reports "left".
  static std::string page(const std::vector<std::pair<std::string, std::string>>& links) {
    std::string body;
    for (const auto& [id, attributes] : links) {
      body += "<a class=ctl id='" + id + "' " + attributes + ">" + id + "</a>";
    }
    return html_page("<style>.ctl{display:block;width:400px;height:30px;margin:4px;font:16px sans-serif}</style>",
                     body + "<button class=ctl id=status>status</button><script>"
                            "const token = String(Math.random());"
                            "addEventListener('pagehide', () => report('left', token));"
                            "document.getElementById('status').addEventListener('click', () => report('token', token));"
                            "Promise.all([...document.querySelectorAll('.ctl')].map((el) => locate(el.id, el)))"
                            "  .then(() => report('ready', token));</script>");
  }

  static Response file(const std::string& type, const std::string& body, const std::string& disposition = "") {
    Response r{200, type, body, {}};
    if (!disposition.empty()) r.headers.emplace_back("Content-Disposition", disposition);
    return r;
  }
  static void serve(const std::string& path, Response response) {
    server().route(path, [response](const Request&) { return response; });
  }

  // Clicks the control `id` of the page the app shows.
  static void click(AppInstance& app, const std::string& id) {
    const auto where = server().reports(id);
    ASSERT_FALSE(where.empty()) << "the page did not place " << id;
    app.click(where.back());
  }

  // Waits for the page, and gives the pointer a first move into it: a click
  // where the pointer already rests (the last app's last click) reaches no
  // page. Answers the page's token.
  static std::optional<std::string> wait_page(AppInstance& app) {
    auto token = server().wait_report("ready");
    if (!token) return std::nullopt;
    std::istringstream where(server().reports("status").back());
    int x = 0, y = 0, height = 0;
    where >> x >> y >> height;
    app.click("3 " + std::to_string(height - 3) + " " + std::to_string(height));
    return token;
  }

  static std::string read(const fs::path& path) { return read_file(path); }
  static bool saved(const fs::path& path, const std::string& body) {
    return eventually([&] { return fs::is_regular_file(path) && read(path) == body; }, 20s);
  }
  static std::string listing(const fs::path& dir) {
    std::string out;
    for (const auto& name : names(dir)) out += name + "\n";
    return out;
  }
  static std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
  }
  static std::set<std::string> names(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) out.insert(entry.path().filename().string());
    return out;
  }

  // Waits until the download of `name` runs: its bytes have begun to reach
  // the folder, under a marked name.
  bool wait_running(const std::string& name) const {
    return eventually([&] {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        const std::string entry_name = entry.path().filename().string();
        if (entry_name.starts_with(name + ".deel-") && is_partial_download(entry_name) &&
            fs::file_size(entry.path(), ec) > 0) {
          return true;
        }
      }
      return false;
    }, 30s);
  }
  // Starts the app on a page whose link begins a 20 MB download that the
  // server feeds a little of and then holds, and waits until it runs.
  std::unique_ptr<AppInstance> start_slow_download() {
    server().route("/rapport", [](const Request&) {
      return cut_short_download("rapport.pdf", 20 * 1024 * 1024, std::string(256 * 1024, 'r'), 120s);
    });
    server().page("/", page({{"rapport", "href='/rapport'"}}));
    auto app = start();
    EXPECT_TRUE(wait_page(*app)) << app->output();
    click(*app, "rapport");
    EXPECT_TRUE(wait_running("rapport.pdf")) << app->output();
    return app;
  }
  // The app's records of unfinished downloads, in its own data folder.
  std::set<std::string> records() const {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& app : fs::directory_iterator(home() / ".local" / "share", ec)) {
      for (const auto& name : names(app.path() / "unfinished-downloads")) out.insert(name);
    }
    return out;
  }
  static std::string binary_data(std::size_t size) {
    std::mt19937 random(20240611);
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i < 256 ? i : random());
    return data;
  }

  // The page that loaded is still shown, and the app shows nothing else.
  void expect_page_kept(AppInstance& app, const std::string& token) {
    EXPECT_EQ(std::ranges::count(server().reports("left"), token), 0) << "the page was left";
    click(app, "status");
    EXPECT_EQ(server().wait_report("token", 10s), token);
    EXPECT_EQ(app.windows().size(), 1u) << "a window appeared";
  }
};

TEST_F(Downloads, DownloadLinksAreSavedWhateverTheirAddressWithoutTheGuard) {
  serve("/bestanden/verslag.txt", file("text/plain", "verslag van thuis"));
  serve("/elders/bijlage.txt", file("text/plain", "bijlage van elders"));
  server().page("/", page({{"thuis", "download href='/bestanden/verslag.txt'"},
                           {"genoemd", "download='notulen.txt' href='/bestanden/verslag.txt'"},
                           {"elders", "download href='" + elders("/elders/bijlage.txt") + "'"},
                           {"gewoon", "href='" + elders("/elders/gewoon.txt") + "'"}}));
  auto app = start();
  const auto token = wait_page(*app);
  ASSERT_TRUE(token) << app->output();

  click(*app, "thuis");
  EXPECT_TRUE(saved(folder() / "verslag.txt", "verslag van thuis")) << app->output();
  click(*app, "genoemd");
  EXPECT_TRUE(saved(folder() / "notulen.txt", "verslag van thuis")) << app->output();
  click(*app, "elders");
  EXPECT_TRUE(saved(folder() / "bijlage.txt", "bijlage van elders")) << app->output();
  EXPECT_EQ(names(folder()), (std::set<std::string>{"verslag.txt", "notulen.txt", "bijlage.txt"}));
  expect_page_kept(*app, *token);
  // Nothing asked the guard: it would have handed the address elsewhere off,
  // as it does for the same address without the download attribute.
  EXPECT_TRUE(app->launches().empty());
  click(*app, "gewoon");
  EXPECT_TRUE(eventually([&] { return !app->launches().empty(); }, 15s));
  EXPECT_EQ(app->launches(), std::vector<std::string>{"open " + elders("/elders/gewoon.txt")});
}

TEST_F(Downloads, AttachmentsAndWhatTheViewCannotShowAreSavedTheRestIsShown) {
  serve("/bijlagen/eerste.txt", file("text/plain", "eerste", "attachment"));
  serve("/bijlagen/tweede", file("text/plain", "tweede", "ATTACHMENT; filename=x.pdf"));
  serve("/bijlagen/derde", file("text/plain", "derde", " attachment ; filename*=UTF-8''%C3%A9.txt"));
  serve("/bijlagen/onbekend.bin", file("application/x-brisvelde-onbekend", "onbekend"));
  serve("/bijlagen/folder.pdf", file("application/pdf", "%PDF-1.4\n%%EOF\n", "inline; filename=folder.pdf"));
  server().page("/", page({{"eerste", "href='/bijlagen/eerste.txt'"},
                           {"tweede", "href='/bijlagen/tweede'"},
                           {"derde", "href='/bijlagen/derde'"},
                           {"onbekend", "href='/bijlagen/onbekend.bin'"},
                           {"pdf", "href='/bijlagen/folder.pdf'"}}));
  auto app = start();
  const auto token = wait_page(*app);
  ASSERT_TRUE(token) << app->output();

  const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
      {"eerste", {"eerste.txt", "eerste"}},
      {"tweede", {"x.pdf", "tweede"}},
      {"derde", {"é.txt", "derde"}},
      {"onbekend", {"onbekend.bin", "onbekend"}},
  };
  for (const auto& [id, expected] : cases) {
    click(*app, id);
    EXPECT_TRUE(saved(folder() / expected.first, expected.second)) << id << "\n" << app->output();
  }
  expect_page_kept(*app, *token);

  // The view shows PDF documents itself: an inline one is shown, not saved.
  // The page gives way only when the document that replaces it commits,
  // after its response was taken to be shown: from then on it is no
  // download that could still land in the folder.
  click(*app, "pdf");
  EXPECT_EQ(server().wait_report("left", 15s), token);
  EXPECT_TRUE(server().was_requested("/bijlagen/folder.pdf"));
  EXPECT_EQ(names(folder()), (std::set<std::string>{"eerste.txt", "x.pdf", "é.txt", "onbekend.bin"}));
  EXPECT_EQ(app->windows().size(), 1u);
  EXPECT_TRUE(app->launches().empty());
}

TEST_F(Downloads, TheSameNameAgainGetsTheNextNumberBeforeItsFirstDot) {
  auto counter = std::make_shared<std::atomic<int>>(0);
  const auto numbered = [counter](const Request&) {
    return file("application/octet-stream", "versie " + std::to_string(++*counter));
  };
  server().route("/pakket/name.tar.gz", numbered);
  server().route("/pakket/LEESMIJ", numbered);
  server().page("/", page({{"pakket", "download href='/pakket/name.tar.gz'"},
                           {"leesmij", "download href='/pakket/LEESMIJ'"}}));
  auto app = start();
  const auto token = wait_page(*app);
  ASSERT_TRUE(token) << app->output();

  const std::pair<std::string, std::string> expected[] = {
      {"pakket", "name.tar.gz"}, {"pakket", "name (1).tar.gz"}, {"pakket", "name (2).tar.gz"},
      {"leesmij", "LEESMIJ"},    {"leesmij", "LEESMIJ (1)"},
  };
  int version = 0;
  for (const auto& [id, name] : expected) {
    click(*app, id);
    EXPECT_TRUE(saved(folder() / name, "versie " + std::to_string(++version))) << name << "\n" << app->output();
  }
  EXPECT_EQ(names(folder()).size(), std::size(expected));
  expect_page_kept(*app, *token);
}

TEST_F(Downloads, HostileNamesStayInsideTheFolderAndOverwriteNothing) {
  // What is there already, inside the folder and next to it.
  fs::create_directories(folder());
  std::ofstream(folder() / "bestaand.txt") << "oud";
  std::ofstream(folder() / "download") << "ook oud";
  fs::create_symlink(scratch() / "via-link.txt", folder() / "link.txt");
  std::ofstream(home() / "buiten.txt") << "niet aankomen";
  const auto before = names(folder());

  const std::string dispositions[] = {
      "attachment; filename=\"../buiten.txt\"",
      "attachment; filename*=UTF-8''..%2F..%2Fbuiten.txt",
      "attachment; filename=\"/etc/brisvelde-vijandig\"",
      "attachment; filename=\"..\"",
      "attachment; filename=\"....\"",
      "attachment; filename*=UTF-8''nul%00byte.txt",
      "attachment; filename=\"a\\\\b.txt\"",
      "attachment; filename=\".verborgen\"",
      "attachment; filename=\"bestaand.txt\"",
      "attachment; filename=\"link.txt\"",
      "attachment; filename=\"" + std::string(300, 'l') + ".txt\"",
  };
  std::vector<std::pair<std::string, std::string>> links;
  for (std::size_t i = 0; i < std::size(dispositions); ++i) {
    const std::string path = "/vijandig/" + std::to_string(i);
    serve(path, file("text/plain", "vijandig " + std::to_string(i), dispositions[i]));
    links.emplace_back("v" + std::to_string(i), "href='" + path + "'");
  }
  server().page("/", page(links));
  auto app = start();
  const auto token = wait_page(*app);
  ASSERT_TRUE(token) << app->output();

  std::set<std::string> seen = before;
  for (std::size_t i = 0; i < std::size(dispositions); ++i) {
    click(*app, "v" + std::to_string(i));
    const std::string body = "vijandig " + std::to_string(i);
    // The new entry of the folder that holds this download.
    std::optional<std::string> landed;
    eventually([&] {
      for (const auto& name : names(folder())) {
        // Running, it is under a marked name.
        if (is_partial_download(name)) continue;
        if (!seen.contains(name) && fs::is_regular_file(fs::symlink_status(folder() / name)) &&
            read(folder() / name) == body) {
          landed = name;
        }
      }
      return landed.has_value();
    }, 20s);
    ASSERT_TRUE(landed) << dispositions[i] << "\n" << app->output();
    seen.insert(*landed);
  }

  const auto after = names(folder());
  EXPECT_EQ(after, seen) << "every download made exactly one file in the folder";
  EXPECT_TRUE(after.contains("bestaand (1).txt"));
  EXPECT_TRUE(after.contains("link (1).txt"));
  EXPECT_TRUE(after.contains("download (1)"));
  EXPECT_EQ(read(folder() / "bestaand.txt"), "oud");
  EXPECT_EQ(read(folder() / "download"), "ook oud");
  EXPECT_TRUE(fs::is_symlink(folder() / "link.txt"));
  EXPECT_FALSE(fs::exists(scratch() / "via-link.txt"));
  EXPECT_EQ(read(home() / "buiten.txt"), "niet aankomen");
  EXPECT_FALSE(fs::exists(scratch() / "buiten.txt"));
  EXPECT_FALSE(fs::exists("/etc/brisvelde-vijandig"));
  for (const auto& name : after) {
    EXPECT_FALSE(name.starts_with('.')) << name;
    EXPECT_LE(name.size(), 255u) << name;
  }
  expect_page_kept(*app, *token);
}

// With HOME unset the home folder comes from the user database; here a
// database of the test's own, through nss_wrapper, so no real home folder is
// touched. With no home there either, the file lands in the working folder.
TEST_F(Downloads, WithoutHomeTheFolderComesFromTheUserDatabase) {
  const fs::path wrapper = "/usr/lib/x86_64-linux-gnu/libnss_wrapper.so";
  ASSERT_TRUE(fs::exists(wrapper)) << "install libnss-wrapper (scripts/setup.sh)";
  struct Case {
    std::string label;
    std::string db_home;
    fs::path expected_folder;
  };
  const Case cases[] = {
      {"home in the database", (scratch() / "db-home").string(), scratch() / "db-home" / "Downloads"},
      {"no home at all", "", scratch() / "werkmap"},
  };
  server().route("/bestand.txt", [](const Request&) { return file("text/plain", "gevonden", "attachment"); });
  server().page("/", page({{"bestand", "href='/bestand.txt'"}}));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path passwd = scratch() / "passwd";
    const fs::path group = scratch() / "group";
    std::ofstream(passwd) << "brisvelde:x:" << getuid() << ":" << getgid() << ":Brisvelde:" << c.db_home
                          << ":/bin/sh\n";
    std::ofstream(group) << "brisvelde:x:" << getgid() << ":\n";
    fs::create_directories(scratch() / "werkmap");
    fs::create_directories(scratch() / "leeg-config");
    auto app = start_app({.env = {{"HOME", ""},
                                  {"LD_PRELOAD", wrapper.string()},
                                  {"NSS_WRAPPER_PASSWD", passwd.string()},
                                  {"NSS_WRAPPER_GROUP", group.string()},
                                  // No user-dirs.dirs, and the app's own data kept in the scratch folder.
                                  {"XDG_CONFIG_HOME", (scratch() / "leeg-config").string()},
                                  {"XDG_DATA_HOME", (scratch() / "data").string()},
                                  {"XDG_CACHE_HOME", (scratch() / "cache").string()}},
                          .cwd = scratch() / "werkmap"});
    ASSERT_TRUE(wait_page(*app)) << app->output();
    click(*app, "bestand");
    EXPECT_TRUE(saved(c.expected_folder / "bestand.txt", "gevonden")) << app->output();
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0);
  }
}

TEST_F(Downloads, NothingIsShownWhenADownloadFails) {
  // The folder cannot be made: a file is in the way.
  std::ofstream(home() / "Binnengehaald") << "een bestand, geen map";
  serve("/bijlage.txt", file("text/plain", "nergens", "attachment"));
  // And one the network fails.
  Response broken;
  broken.reset_connection = true;
  serve("/kapot.txt", broken);
  server().page("/", page({{"bijlage", "href='/bijlage.txt'"},
                           {"link", "download href='/bijlage.txt'"},
                           {"kapot", "download href='/kapot.txt'"}}));
  auto app = start();
  const auto token = wait_page(*app);
  ASSERT_TRUE(token) << app->output();

  const std::pair<std::string, std::string> clicks[] = {
      {"bijlage", "/bijlage.txt"}, {"link", "/bijlage.txt"}, {"kapot", "/kapot.txt"}};
  for (const auto& [id, path] : clicks) {
    const auto requests = std::ranges::count(server().requested_paths(), path);
    click(*app, id);
    EXPECT_TRUE(eventually([&] { return std::ranges::count(server().requested_paths(), path) > requests; })) << id;
  }
  // Both downloads of the file that cannot be placed have been given up: a
  // file could only come of them before that. The one the network fails
  // gets no answer at all, so nothing of it can be written.
  EXPECT_TRUE(eventually([&] { return occurrences(app->output(), "not saved: cannot create the file") == 2; }))
      << app->output();
  EXPECT_EQ(read(home() / "Binnengehaald"), "een bestand, geen map");
  EXPECT_FALSE(fs::exists(home() / "bijlage.txt"));
  EXPECT_FALSE(fs::exists(home() / "kapot.txt"));
  expect_page_kept(*app, *token);
  EXPECT_TRUE(app->launches().empty());
  // The claim that failed is logged with its reason, naming the site's
  // scheme and host and no local path.
  const std::string out = app->output();
  EXPECT_NE(out.find("download from https://localhost not saved: cannot create the file"), std::string::npos) << out;
  EXPECT_EQ(out.find("Binnengehaald"), std::string::npos) << out;
  EXPECT_EQ(out.find(home().string()), std::string::npos) << out;
}

TEST_F(Downloads, ACompleteDownloadIsByteForByteWhatWasServedAndLeavesNothingElse) {
  // Every byte value, then 3 MB more: enough to arrive in many pieces.
  const std::string data = binary_data(3 * 1024 * 1024 + 17);
  serve("/gegevens", file("application/octet-stream", data, "attachment; filename=gegevens.bin"));
  server().page("/", page({{"gegevens", "href='/gegevens'"}}));
  auto app = start();
  const auto token = wait_page(*app);
  ASSERT_TRUE(token) << app->output();

  click(*app, "gegevens");
  ASSERT_TRUE(eventually([&] { return fs::exists(folder() / "gegevens.bin"); }, 30s)) << app->output();
  // The final name appears only once every byte is there.
  EXPECT_EQ(fs::file_size(folder() / "gegevens.bin"), data.size());
  EXPECT_TRUE(read(folder() / "gegevens.bin") == data) << "the saved bytes differ from the served ones";
  EXPECT_TRUE(eventually([&] { return names(folder()).size() == 1; })) << listing(folder());
  EXPECT_TRUE(records().empty());
  expect_page_kept(*app, *token);
}

// While a download runs nothing under its name looks finished; quitting
// ends the app at once and leaves nothing of it.
TEST_F(Downloads, QuittingDuringASlowDownloadLeavesNoFileUnderItsNameAndNoPartialOne) {
  auto app = start_slow_download();
  if (HasFailure()) return;
  for (const auto& name : names(folder())) EXPECT_TRUE(is_partial_download(name)) << name;
  EXPECT_EQ(records().size(), 1u);

  app->key("ctrl+q");
  EXPECT_EQ(app->wait_exit(10s), 0) << app->output();
  EXPECT_TRUE(names(folder()).empty()) << listing(folder());
  EXPECT_TRUE(records().empty());
}

TEST_F(Downloads, AServerThatDiesMidDownloadLeavesNoFileAndThePageStays) {
  server().route("/rapport", [](const Request&) {
    return cut_short_download("rapport.pdf", 4 * 1024 * 1024, std::string(512 * 1024, 'r'), 300ms);
  });
  server().page("/", page({{"rapport", "href='/rapport'"}}));
  auto app = start();
  const auto token = wait_page(*app);
  ASSERT_TRUE(token) << app->output();

  click(*app, "rapport");
  ASSERT_TRUE(eventually([&] { return app->output().find("not saved: the transfer failed") != std::string::npos; }, 30s))
      << app->output();
  EXPECT_TRUE(names(folder()).empty()) << listing(folder());
  EXPECT_TRUE(records().empty());
  expect_page_kept(*app, *token);
}

// A kill leaves only what the app marked as partial; the next start removes
// it, and nothing else: not a file of the user's that looks the same.
TEST_F(Downloads, AKillDuringADownloadLeavesOnlyMarkedPartialFilesWhichTheNextStartRemoves) {
  fs::create_directories(folder());
  const std::string users = "notulen.pdf.deel-0123456789abcdef";
  std::ofstream(folder() / users) << "van de gebruiker";
  auto app = start_slow_download();
  if (HasFailure()) return;

  kill_process_tree(app->pid());
  // A killed process ends only once a disk write it is in (the download's
  // record is synced) returns: on a busy disk that can take seconds.
  ASSERT_TRUE(app->wait_exit(60s));
  const auto left = names(folder());
  EXPECT_FALSE(left.contains("rapport.pdf"));
  EXPECT_GT(left.size(), 1u) << "the kill left no partial file: nothing shows the cleaning up";
  for (const auto& name : left) EXPECT_TRUE(is_partial_download(name)) << name;
  EXPECT_EQ(records().size(), 1u);

  auto again = start();
  ASSERT_TRUE(wait_page(*again)) << again->output();
  EXPECT_EQ(names(folder()), std::set<std::string>{users});
  EXPECT_EQ(read(folder() / users), "van de gebruiker");
  EXPECT_TRUE(records().empty());
}

}  // namespace
}  // namespace e2e
