#include <gtest/gtest.h>

#include <filesystem>

#include "download_placement.hpp"

namespace {

namespace fs = std::filesystem;

// The shell places the file; the app's hook approves every download, and
// whatever the notice of its end says, answers it the same.
TEST(DownloadPlacement, ApprovesEveryDownloadAndEveryNotice) {
  const shell::WebViewRef view;
  const url::Url address = *url::parse("https://brisvelde.nl/bestanden/name.tar.gz");
  for (const fs::path& destination : {fs::path("/home/u/Downloads/name.tar.gz"), fs::path("relatief.txt"), fs::path()}) {
    shell::DownloadEvent event = shell::DownloadRequested{address, destination};
    EXPECT_TRUE(brisvelde::on_download_request(view, event)) << destination;
  }
  for (const bool succeeded : {true, false}) {
    shell::DownloadEvent event =
        shell::DownloadFinished{address, succeeded ? std::optional<fs::path>("/d/x") : std::nullopt, succeeded};
    EXPECT_TRUE(brisvelde::on_download_request(view, event));
  }
}

}  // namespace
