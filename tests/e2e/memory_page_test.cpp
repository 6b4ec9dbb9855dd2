// A page that allocates without end: WebKit ends its web process at the
// app's memory bound (the test build's is lower, so that this is quick), and
// the window shows the app's memory page, not the crash page, loads nothing
// by itself, and recovers with the page's button.
#include <atomic>
#include <memory>

#include "harness/screen.hpp"
#include "harness/shell_pages.hpp"
#include "probe_run.hpp"

namespace e2e {
namespace {

class MemoryPage : public ProbeTest {
 protected:
  // A card of the app's pages as the web view draws the embedded page itself.
  Image reference_card(const std::string& key) {
    auto shown = show_in_probe("brisvelde-asset://app" + key);
    std::optional<Rect> found;
    Image screen(0, 0, {});
    eventually([&] { return (found = shell_page_card(screen = capture_screen(display()))).has_value(); }, 30s);
    if (!found) ADD_FAILURE() << "the probe never showed " << key;
    return found ? screen.crop(*found) : Image(0, 0, {});
  }
};

TEST_F(MemoryPage, APageThatAllocatesWithoutEndGetsTheMemoryPageAndItsButtonLoadsThePageAgain) {
  const Image memory = reference_card("/memory.html");
  const Image error = reference_card("/error.html");
  ASSERT_GT(memory.width(), 0);
  ASSERT_GT(error.width(), 0);
  // The two pages must look different for the comparison below to tell them apart.
  ASSERT_GT(memory.differing_pixels(error, 48), 500);

  // The first load grows by 64 MiB a turn of the event loop, which lets
  // WebKit's memory check run; every later one stays small.
  // Shared with the route, which the suite's server keeps after the test.
  auto loads = std::make_shared<std::atomic<int>>(0);
  server().route("/", [loads](const Request&) {
    Response r;
    r.body = ++*loads == 1 ? html_page("", "<script>report('memory-load', 'grows');"
                                          "const kept = [];"
                                          "(function grow() {"
                                          "  for (let i = 0; i < 64; ++i) kept.push(new Float64Array(1 << 17).fill(i));"
                                          "  setTimeout(grow, 0);"
                                          "})();</script>")
                          : html_page("", "<p>Weer rustig</p><script>report('memory-load', 'calm')</script>");
    return r;
  });
  auto app = start_app();
  ASSERT_EQ(server().wait_report("memory-load", 30s), "grows") << app->output();

  std::optional<Rect> card;
  Image screen(0, 0, {});
  EXPECT_TRUE(eventually([&] { return (card = shell_page_card(screen = capture_screen(display()))).has_value(); },
                         60s))
      << "no page of the app's after the page outgrew the bound";
  screenshot("memory-page");
  ASSERT_TRUE(card);
  const Image shown = screen.crop(*card);
  EXPECT_LE(shown.differing_pixels(memory, 48), 50) << "the card is not the memory page's";
  EXPECT_GT(shown.differing_pixels(error, 48), 500) << "the crash page stands where the memory page belongs";
  // Nothing loads by itself: the page would only grow again.
  EXPECT_FALSE(server().wait_report("memory-load", 3s));
  EXPECT_EQ(loads->load(), 1);
  EXPECT_TRUE(app->running());
  EXPECT_EQ(app->windows().size(), 1u);

  const auto button = shell_page_button(display());
  ASSERT_TRUE(button);
  click_from_outside(display(), *button);
  EXPECT_EQ(server().wait_report("memory-load", 30s), "calm") << app->output();
  EXPECT_TRUE(eventually([&] { return !shell_page_button(display()); }, 10s)) << "the memory page stayed";
}

}  // namespace
}  // namespace e2e
