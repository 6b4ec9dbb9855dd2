// The app by keyboard alone: Tab reaches a page's first link and shows
// where the focus is, Enter does with the link what a click does (follows
// it on the site, hands it off elsewhere), the app's own pages work the
// same way, and the window's keys work while the page has the focus. No
// accessibility bus is needed, so this runs on every release.
#include <ostream>

#include "harness/desktop.hpp"
#include "harness/screen.hpp"
#include "harness/own_page_test.hpp"
#include "harness/shell_pages.hpp"

namespace e2e {
namespace {

// A corner of the suite's 1600 x 1200 screen that no window covers.
constexpr int kAwayX = 1590, kAwayY = 1190;

// What following a page's link led to.
struct Outcome {
  std::vector<std::string> launches;   // hand-offs, "open <address>"
  std::optional<std::string> arrived;  // the path of the site's page it led to
  bool page_stayed = false;            // the page with the link still there, still answering keys
  friend bool operator==(const Outcome&, const Outcome&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "{launches: " << ::testing::PrintToString(o.launches) << ", arrived: " << o.arrived.value_or("(none)")
        << ", page stayed: " << o.page_stayed << "}";
    return out;
  }
};

class Keyboard : public OwnPageTest {
 protected:
  // The keyboard focus on the app's window, as a user's first click on its
  // title bar would give it; from then on, keys only.
  void focus_window(AppInstance& app) {
    if (const auto window = app.wait_window()) xdotool(display(), {"windowfocus", "--sync", std::to_string(*window)});
  }
  // Keys as they are, to the focused window, with no pointer moved.
  void press(const std::string& keys) { xdotool(display(), {"key", "--clearmodifiers", keys}); }

  static std::string elders(const std::string& path) {
    return "https://127.0.0.1:" + std::to_string(server().port()) + path;
  }

  // A page with a heading and text, then its first link (to `href`) and a
  // second one. It reports under "<key>-focus" each element that gets the
  // focus, whether it matches :focus-visible and its outline's style; under
  // "<key>-alive" its token when "k" is pressed; and where the first link is.
  static std::string link_page(const std::string& key, const std::string& href) {
    return html_page("<style>a { display: block; margin: 20px; padding: 20px; font-size: 24px; }</style>",
                     "<h1>Start</h1><p>Een pagina met links.</p>"
                     "<a id=first href=\"" + href + "\">Eerste</a><a id=second href=\"/tweede\">Tweede</a><script>"
                     "const token = String(Math.random()).slice(2);"
                     "addEventListener('focusin', e => report('" + key + "-focus', {id: e.target.id,"
                     " visible: e.target.matches(':focus-visible'), outline: getComputedStyle(e.target).outlineStyle}));"
                     "addEventListener('keydown', e => { if (e.key === 'k') report('" + key + "-alive', token); });"
                     "locate('" + key + "-where', document.getElementById('first'));"
                     "report('" + key + "-ready', token);</script>");
  }

  // Follows the first link of a page by keyboard (Tab, Enter) or by a
  // click, in an app of its own, and tells what came of it.
  Outcome follow(const std::string& key, const std::string& href, bool by_keyboard) {
    server().page("/", link_page(key, href));
    server().page("/volgende", html_page("", "<script>report('" + key + "-arrived', location.pathname)</script>"));
    auto app = start_app();
    const auto token = server().wait_report(key + "-ready");
    const auto where = server().wait_report(key + "-where");
    if (!token || !where) {
      ADD_FAILURE() << "the page did not load\n" << app->output();
      return {};
    }
    if (by_keyboard) {
      focus_window(*app);
      press("Tab");
      const auto focus = server().wait_report(key + "-focus");
      // Focus shown: the element matches :focus-visible and draws an outline.
      EXPECT_TRUE(focus && focus->starts_with(R"({"id":"first","visible":true,"outline":")") &&
                  !focus->ends_with(R"("outline":"none"})"))
          << focus.value_or("(no element got the focus)");
      press("Return");
    } else {
      // A click that brings no pointer motion into a new window does not
      // reach its page: the pointer comes from outside the window.
      move_pointer(display(), kAwayX, kAwayY);
      app->click(*where);
    }
    Outcome outcome;
    const bool answered = eventually(
        [&] {
          outcome.arrived = server().wait_report(key + "-arrived", 50ms);
          return outcome.arrived || !app->launches().empty();
        },
        20s);
    EXPECT_TRUE(answered) << "the link did nothing\n" << app->output();
    outcome.launches = app->launches();
    if (!outcome.arrived) {
      focus_window(*app);
      press("k");
      outcome.page_stayed = server().wait_report(key + "-alive") == token;
    }
    app->close_window();
    EXPECT_EQ(app->wait_exit(), 0);
    return outcome;
  }

  // The bounding box of the pixels that differ between two screens.
  static std::optional<Rect> changed_area(const Image& before, const Image& after) {
    std::optional<Rect> box;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
      for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
        if (before.at(x, y) == after.at(x, y)) continue;
        if (!box) {
          box = Rect{x, y, 1, 1};
          continue;
        }
        const int left = std::min(box->x, x), top = std::min(box->y, y);
        const int right = std::max(box->x + box->width - 1, x), bottom = std::max(box->y + box->height - 1, y);
        box = Rect{left, top, right - left + 1, bottom - top + 1};
      }
    }
    return box;
  }
  static bool encloses(Rect outer, Rect inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
           outer.y + outer.height >= inner.y + inner.height;
  }
};

TEST_F(Keyboard, TabAndEnterDoWithThePagesFirstLinkWhatAClickDoes) {
  struct Case {
    std::string name;
    std::string href;
    Outcome expected;
  };
  const Case cases[] = {
      {"site", "/volgende", {{}, "/volgende", false}},
      {"elsewhere", elders("/elders/pagina?x=1"), {{"open " + elders("/elders/pagina?x=1")}, std::nullopt, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome by_keys = follow("keys-" + c.name, c.href, true);
    const Outcome by_click = follow("click-" + c.name, c.href, false);
    EXPECT_EQ(by_keys, c.expected);
    EXPECT_EQ(by_keys, by_click);
  }
  EXPECT_FALSE(server().was_requested("/elders/pagina"));
}

TEST_F(Keyboard, TheWindowsKeysWorkWhileThePageHasTheFocus) {
  server().page("/", link_page("window-keys", "/volgende"));
  WindowManagerRequests requests(display());
  auto app = start_app();
  ASSERT_TRUE(server().wait_report("window-keys-ready")) << app->output();
  const auto window = app->wait_window();
  ASSERT_TRUE(window);
  focus_window(*app);
  press("Tab");
  ASSERT_TRUE(server().wait_report("window-keys-focus")) << "the page did not get the focus";

  press("F11");
  EXPECT_TRUE(eventually([&] { return !requests.of(*window).empty(); }, 10s));
  EXPECT_EQ(requests.of(*window), std::vector<std::string>{"fullscreen"});
  press("ctrl+q");
  EXPECT_EQ(app->wait_exit(10s), 0) << app->output();
}

// Each action of each of the app's own pages: reached with Tab, shown with a
// ring around it, and done with Enter as a click does it.
TEST_F(Keyboard, TheAppsOwnPagesActionsAreReachedWithTabShownAndDoneWithEnter) {
  for (const OwnPage& page : own_pages()) {
    for (std::size_t action = 0; action < page.actions.size(); ++action) {
      SCOPED_TRACE(page.name + ": " + page.actions[action]);
      auto app = start_on(page);
      const auto main = shell_page_button(display());
      ASSERT_TRUE(main);
      const auto target = action == 0 ? main : outlined_button_near(display(), *main);
      ASSERT_TRUE(target) << "no button for the action";
      focus_window(*app);
      Image before = capture_screen(display());
      const Image unfocused = before;
      for (std::size_t tab = 0; tab <= action; ++tab) {
        press("Tab");
        // Each Tab moves the ring.
        EXPECT_TRUE(eventually([&] { return capture_screen(display()).differing_pixels(before) > 0; }, 10s))
            << "Tab changed nothing on the screen";
        before = capture_screen(display());
      }
      const auto ring = changed_area(unfocused, capture_screen(display()));
      EXPECT_TRUE(ring && encloses(*ring, *target) && ring->width < 2 * main->width + 100)
          << "no focus ring around the action";
      screenshot(page.name + "-" + std::to_string(action) + "-focused");

      press("Return");
      if (page.actions[action] == "Openen in de browser") {
        EXPECT_TRUE(eventually([&] { return !app->launches().empty(); }, 20s)) << app->output();
        EXPECT_EQ(app->launches(), std::vector<std::string>{"open " + elsewhere_target()});
        EXPECT_TRUE(shell_page_button(display())) << "the page gave way";
      } else {
        EXPECT_EQ(server().wait_report("home"), "/") << app->output();
        EXPECT_TRUE(eventually([&] { return !shell_page_button(display()); }, 10s));
        EXPECT_TRUE(app->launches().empty());
      }
      app->close_window();
      EXPECT_EQ(app->wait_exit(), 0);
    }
  }
}

}  // namespace
}  // namespace e2e
