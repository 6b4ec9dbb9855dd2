// A closed window takes everything of its own with it: the GtkWindow, its
// web view, and the window's owner (the state the shell keeps for it, with
// the hooks the app gave it). Weak references watch the toolkit objects; a
// token captured by the window's hooks watches the owner, which alone holds
// the hooks. The application is held open meanwhile, so what is freed is
// freed by the window's close and not by the application's end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/app.hpp"
#include "shell/window.hpp"
#include "toolkit/gref.hpp"
#include "toolkit/native.hpp"

namespace {

struct TestContext {
  std::string id = "nl.brisvelde.lifetimetest";
};

shell::ShellContext shell_context(const TestContext& context) {
  return shell::ShellContext{.application_id = context.id, .name = "Levensduur", .version = "1.0.0"};
}

struct Watch {
  GtkApplication* application = nullptr;
  GtkWindow* window = nullptr;
  bool window_gone = false;
  bool view_gone = false;
  std::weak_ptr<int> owner_token;
  bool closed = false;
  int polls = 0;
};

void note_gone(gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }

bool all_gone(const Watch& w) { return w.window_gone && w.view_gone && w.owner_token.expired(); }

// Polls until everything is gone or ten seconds have passed, then lets the
// application end.
gboolean poll_after_close(gpointer data) {
  auto& w = *static_cast<Watch*>(data);
  if (!all_gone(w) && ++w.polls < 200) return G_SOURCE_CONTINUE;
  g_application_release(G_APPLICATION(w.application));
  g_application_quit(G_APPLICATION(w.application));
  return G_SOURCE_REMOVE;
}

gboolean close_window(gpointer data) {
  auto& w = *static_cast<Watch*>(data);
  w.closed = true;
  gtk_window_close(w.window);
  g_timeout_add(50, poll_after_close, &w);
  return G_SOURCE_REMOVE;
}

class WindowLifetime : public testing::Test {
 protected:
  void SetUp() override {
    // Website data of this test's own, away from the user's.
    m_home = std::filesystem::temp_directory_path() / ("brisvelde-lifetime-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_home);
    setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (m_home / "cache").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(m_home); }

 private:
  std::filesystem::path m_home;
};

TEST_F(WindowLifetime, ClosingTheWindowFreesTheWindowItsViewAndItsOwner) {
  Watch watch;
  auto builder = shell::AppBuilder::with_defaults();
  builder.set_setup([&watch](const shell::AppHandle& app) -> shell::Result<void> {
    auto token = std::make_shared<int>(0);
    watch.owner_token = token;
    auto start = url::parse("about:blank");
    if (!start) return std::unexpected(shell::Error("about:blank does not parse"));
    auto window = shell::build_window(app, shell::WindowSpec{
                                               .label = "main",
                                               .start_url = std::move(*start),
                                               .title = "Levensduur",
                                               .on_navigation = [token](const shell::NavigationRequest&) -> shell::NavigationDecision { return shell::Allow{}; },
                                               .on_new_window = nullptr,
                                               .on_download = nullptr,
                                           });
    if (!window) return std::unexpected(window.error());
    auto view = window->web_view();
    if (!view) return std::unexpected(shell::Error("the window has no web view"));
    watch.application = shell::NativeAccess::application(app);
    watch.window = shell::NativeAccess::window(*window);
    g_object_weak_ref(G_OBJECT(watch.window), note_gone, &watch.window_gone);
    g_object_weak_ref(G_OBJECT(shell::NativeAccess::web_view(*view)), note_gone, &watch.view_gone);
    // The application would end with its last window; it is held so that
    // only the close can free anything.
    g_application_hold(G_APPLICATION(watch.application));
    g_timeout_add(1000, close_window, &watch);
    return {};
  });
  auto app = std::move(builder).build(TestContext{});
  ASSERT_TRUE(app) << app.error().message;
  EXPECT_EQ(shell::run_event_loop(std::move(*app)), 0);

  ASSERT_TRUE(watch.closed) << "the window was never closed";
  EXPECT_TRUE(watch.window_gone) << "the window outlived its close";
  EXPECT_TRUE(watch.view_gone) << "the web view outlived its window";
  EXPECT_TRUE(watch.owner_token.expired()) << "the window's owner (and its hooks) outlived the window";
}

}  // namespace
