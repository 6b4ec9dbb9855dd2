// A page that drops downloads on the app all at once: 50 files of the same
// name, and a burst of hostile and huge names. Each one lands exactly once,
// inside the download folder, under a name of its own; nothing that was
// there is overwritten, and nothing appears anywhere else.
#include <glib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "harness/app_test.hpp"
#include "harness/processes.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class HostileDownloads : public AppTest {
 protected:
  // No user-dirs.dirs: the download folder is "Downloads" in the home folder.
  fs::path folder() const { return home() / "Downloads"; }

  // A page that, as soon as it loads and with no user action, fetches
  // /bestand/0 ... /bestand/<count - 1> in hidden frames at once.
  static std::string dropping_page(int count) {
    return html_page("", "<p>Bestanden</p><script>"
                         "for (let i = 0; i < " + std::to_string(count) + "; ++i) {"
                         "  const frame = document.createElement('iframe');"
                         "  frame.style.display = 'none'; frame.src = '/bestand/' + i;"
                         "  document.body.append(frame);"
                         "}"
                         "addEventListener('pagehide', () => report('left', 'weg'));"
                         "report('dropped', 'ja');</script>");
  }

  // Serves /bestand/<i> as an attachment with disposition[i] and the body
  // "inhoud <i>".
  static void serve_attachments(const std::vector<std::string>& dispositions) {
    for (std::size_t i = 0; i < dispositions.size(); ++i) {
      server().route("/bestand/" + std::to_string(i), [i, disposition = dispositions[i]](const Request&) {
        return Response{200, "text/plain", "inhoud " + std::to_string(i), {{"Content-Disposition", disposition}}};
      });
    }
  }

  static std::string body_of(std::size_t i) { return "inhoud " + std::to_string(i); }

  // The regular files of the download folder, name to content.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
      // A running download is under a marked name until all of it is there.
      if (entry.is_regular_file() && !is_partial_download(entry.path().filename().string())) {
        out[entry.path().filename().string()] = read_file(entry.path());
      }
    }
    return out;
  }

  // Waits until the folder holds `count` files with content, and gives them.
  std::map<std::string, std::string> wait_files(std::size_t count) const {
    std::map<std::string, std::string> seen;
    eventually([&] {
      seen = files();
      return seen.size() >= count &&
             std::all_of(seen.begin(), seen.end(), [](const auto& file) { return !file.second.empty(); });
    }, 120s);
    return seen;
  }

  // Every file under `root`, relative to it.
  static std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
      if (!it->is_directory()) out.insert(fs::relative(it->path(), root).string());
    }
    return out;
  }
};

TEST_F(HostileDownloads, FiftyFilesOfOneNameAtOnceAllLandUnderNamesOfTheirOwn) {
  fs::create_directories(folder());
  std::ofstream(folder() / "zelfde.txt") << "oud";
  serve_attachments(std::vector<std::string>(50, "attachment; filename=\"zelfde.txt\""));
  server().page("/", dropping_page(50));
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("dropped", 30s)) << app->output();

  const auto landed = wait_files(51);
  std::set<std::string> names, bodies;
  for (const auto& [name, body] : landed) {
    names.insert(name);
    if (name != "zelfde.txt") bodies.insert(body);
  }
  std::set<std::string> expected_names = {"zelfde.txt"}, expected_bodies;
  for (std::size_t i = 0; i < 50; ++i) {
    expected_names.insert("zelfde (" + std::to_string(i + 1) + ").txt");
    expected_bodies.insert(body_of(i));
  }
  EXPECT_EQ(names, expected_names);
  EXPECT_EQ(bodies, expected_bodies) << "each download in a file of its own";
  EXPECT_EQ(landed.at("zelfde.txt"), "oud");
  EXPECT_TRUE(server().reports("left").empty());
  EXPECT_EQ(app->windows().size(), 1u);
  EXPECT_TRUE(app->launches().empty());
}

TEST_F(HostileDownloads, HostileAndHugeNamesAtOnceStayInsideTheFolderAndOverwriteNothing) {
  fs::create_directories(folder());
  std::ofstream(folder() / "bestaand.txt") << "oud";
  std::ofstream(home() / "buiten.txt") << "niet aankomen";
  std::string huge_utf8;
  for (int i = 0; i < 3000; ++i) huge_utf8 += "%C3%A9";  // "é", 6000 bytes once decoded
  const std::vector<std::string> dispositions = {
      "attachment; filename=\"../buiten.txt\"",
      "attachment; filename*=UTF-8''..%2F..%2F..%2Fbuiten.txt",
      "attachment; filename*=UTF-8''%2Fetc%2Fbrisvelde-vijandig",
      "attachment; filename=\"~/.bashrc\"",
      "attachment; filename=\".bashrc\"",
      "attachment; filename=\"\"",
      "attachment; filename=\"..\"",
      "attachment; filename=\".........\"",
      "attachment; filename*=UTF-8''regel%0Aeinde%0D.txt",
      "attachment; filename*=UTF-8''nul%00byte.txt",
      "attachment; filename*=UTF-8''%FF%FEkapot.txt",
      "attachment; filename*=UTF-8''%E2%80%AEtxt.exe",
      "attachment; filename=\"bestaand.txt\"",
      "attachment; filename=\"bestaand.txt\"",
      "attachment; filename=\"" + std::string(20000, 'l') + ".txt\"",
      "attachment; filename*=UTF-8''" + huge_utf8 + ".txt",
      "attachment; filename=\"" + std::string(300, '.') + "x\"",
      "attachment; filename=\"a" + std::string(250, ' ') + "\"",
  };
  serve_attachments(dispositions);
  server().page("/", dropping_page(static_cast<int>(dispositions.size())));
  const auto before = tree(scratch());
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("dropped", 30s)) << app->output();

  const auto landed = wait_files(dispositions.size() + 1);
  EXPECT_EQ(landed.size(), dispositions.size() + 1);
  EXPECT_EQ(landed.at("bestaand.txt"), "oud");
  std::set<std::string> bodies;
  for (const auto& [name, body] : landed) {
    if (name == "bestaand.txt") continue;
    EXPECT_TRUE(bodies.insert(body).second) << body << " landed twice";
    EXPECT_FALSE(name.starts_with('.')) << name;
    EXPECT_LE(name.size(), 255u) << name;
    EXPECT_TRUE(g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) << name;
    EXPECT_EQ(name.find_first_of(std::string("/\n\r\0", 4)), std::string::npos) << name;
  }
  std::set<std::string> expected;
  for (std::size_t i = 0; i < dispositions.size(); ++i) expected.insert(body_of(i));
  EXPECT_EQ(bodies, expected);

  // Outside the folder, only what any run of the app leaves: its own data
  // and cache folders and the test's logs.
  EXPECT_EQ(read_file(home() / "buiten.txt"), "niet aankomen");
  EXPECT_FALSE(fs::exists("/etc/brisvelde-vijandig"));
  for (const auto& path : tree(scratch())) {
    if (before.contains(path)) continue;
    const bool expected_place = path.starts_with("home/Downloads/") || path.starts_with("home/.local/share/") ||
                                path.starts_with("home/.cache/") || path.starts_with("runtime/") ||
                                path.starts_with("app-") || path.starts_with("launches-");
    EXPECT_TRUE(expected_place) << path;
  }
  EXPECT_TRUE(server().reports("left").empty());
  EXPECT_EQ(app->windows().size(), 1u);
}

}  // namespace
}  // namespace e2e
