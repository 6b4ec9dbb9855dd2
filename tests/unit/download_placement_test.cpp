#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "download_placement.hpp"
#include "scoped_env.hpp"

namespace {

namespace fs = std::filesystem;

class DownloadPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("brisvelde-placement-" + std::to_string(getpid()));
    m_env.set("HOME", (m_dir / "home").string());
    m_env.set("XDG_CONFIG_HOME", (m_dir / "config").string());
  }
  fs::path folder() const { return m_dir / "home" / "Downloads"; }

  unit::ScopedEnv m_env;
  fs::path m_dir;
  shell::WebViewRef m_view;
  url::Url m_url = *url::parse("https://brisvelde.nl/bestanden/name.tar.gz");
};

TEST_F(DownloadPlacement, PinsTheFolderAndKeepsTheProposedName) {
  struct Case {
    fs::path proposed;
    fs::path expected;
  };
  const Case cases[] = {
      {"/elders/name.tar.gz", folder() / "name.tar.gz"},
      {"/elders/name (2).tar.gz", folder() / "name (2).tar.gz"},
      {folder() / "LEESMIJ (1)", folder() / "LEESMIJ (1)"},
      {"relatief.txt", folder() / "relatief.txt"},
      // No usable file name: the proposal stands.
      {"/elders/", "/elders/"},
      {"/", "/"},
      {"/elders/..", "/elders/.."},
      {"", ""},
  };
  for (const auto& c : cases) {
    fs::path destination = c.proposed;
    shell::DownloadEvent event = shell::DownloadRequested{m_url, destination};
    EXPECT_TRUE(brisvelde::on_download_request(m_view, event)) << c.proposed;
    EXPECT_EQ(destination, c.expected) << c.proposed;
  }
}

TEST_F(DownloadPlacement, AcceptsTheFinishedNoticeWhateverItSays) {
  for (const bool succeeded : {true, false}) {
    shell::DownloadEvent event = shell::DownloadFinished{m_url, std::nullopt, succeeded};
    EXPECT_TRUE(brisvelde::on_download_request(m_view, event));
  }
}

}  // namespace
