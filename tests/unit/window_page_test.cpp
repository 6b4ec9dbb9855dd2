/*
 * Checks how a window answers navigations, failed loads, process ends, hangs and new-window
 * requests, with no web view or real clock involved. Each script line is turned into an event, fed
 * to shell::next together with the window's state, and the actions that come back are written out
 * as text and compared with the expected answer. The state carries over from step to step, so the
 * order of the lines is what a script tests. Two further tests look at press notices and at a
 * window that has none of its own pages.
 */
#include "core/window_page.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using shell::WindowPageState;

// The expected answers in the scripts spell this address out, so a change here must be made there
// as well.
constexpr char kHome[] = "https://home.example/";

// One window, driven by a script of what the toolkit reports, one step a
// line; each step is written down with what the window does in answer.
//
//   press                       a press the toolkit delivered that reached the page
//   allow|refuse URL [click] [hop]
//                               a navigation the hook answered, with the user's
//                               gesture (click), as a redirect hop (hop); its
//                               answer line starts with what the hook was asked
//   commit                      a top-level document committed
//   fail-net URL, fail-tls URL  the top-level load failed: no route, a certificate
//   crash [URL], memory URL, ended URL
//                               the web process ended: crashed, outgrew the memory
//                               bound, ended by the shell; URL is the view's address
//   later N                     N seconds pass
//   hung, answers               the process stopped or started answering
//   due elsewhere|recovery|unresponsive [answering]
//                               one of the window's timers fired
//   window URL [click]          a page asked for a new window
class Window {
 public:
  // Only the pages are set. The rest of the state keeps its defaults, so a script begins in a
  // window where nothing has committed yet.
  explicit Window(shell::WindowPages pages) { m_state.pages = std::move(pages); }

  // Splits the line into a verb, one argument and flags, and returns the answer as text. An
  // argument left out stays empty, which is how a bare "crash" reports a process end without an
  // address.
  std::string step(const std::string& line) {
    std::istringstream in(line);
    std::string verb, arg;
    in >> verb >> arg;
    std::vector<std::string> flags;
    for (std::string flag; in >> flag;) flags.push_back(flag);
    // Flags start at the third word and may come in any order. A second word such as the timer in
    // "due recovery" is the argument and is not found here.
    const auto has = [&](const char* flag) { return std::ranges::find(flags, flag) != flags.end(); };
    if (verb == "press") {
      (void)next(shell::PressSeen{});
      // One press is two events: the toolkit saw it, then the page reported it under an
      // identifier. The counter gives each press its own, "d:1" and then "d:2", so a later press
      // is not taken for an earlier one. Both answers are dropped and the step returns an empty
      // string.
      const std::string press = "d:" + std::to_string(++m_presses);
      (void)next(shell::PressNotice{"pressed " + press});
      return "";
    }
    if (verb == "allow" || verb == "refuse") {
      // The click flag is only the claim that a gesture was involved. After a single press, the
      // first refused click in the scripts is "asked user" and the next one is not, so a press
      // covers one such navigation.
      const bool click = has("click");
      // Asked before next runs, and passed on inside the event. The answer thus shows what the
      // hook was told from the state before its decision changed anything.
      const shell::NavigationAsk ask = shell::ask_navigation(m_state, click, has("hop"));
      const url::Url& target = keep(arg);
      // The words have a fixed order whatever the order of the flags: "allow URL click hop" can
      // give "asked user hop empty". Here "empty" means that a refusal would leave the window
      // without a site page.
      std::string asked = std::string("asked") + (ask.user ? " user" : "") + (ask.redirect ? " hop" : "") +
                          (ask.leaves_empty ? " empty" : "");
      return join(asked, next(shell::NavigationDecided{arg, target, ask, verb == "allow"}));
    }
    if (verb == "commit") return next(shell::LoadCommitted{});
    if (verb == "fail-net") {
      // A name resolution error stands for a site that could not be reached, the kind of failure
      // that brings up the offline page if the window has one.
      return next(shell::LoadFailed{arg, {shell::LoadErrorSource::name_resolution, shell::SocketError::other}});
    }
    // The error keeps its default values, and for these the scripts expect no offline page.
    if (verb == "fail-tls") return next(shell::LoadFailed{arg, {}});
    if (verb == "crash" || verb == "memory" || verb == "ended") {
      const shell::ProcessEnd why = verb == "crash"    ? shell::ProcessEnd::crashed
                                    : verb == "memory" ? shell::ProcessEnd::exceeded_memory_limit
                                                       : shell::ProcessEnd::ended_by_shell;
      // The scripted time goes along because a crash is judged by its distance from an earlier
      // one. With a first crash at 1000 s the window reloads, at 1059 s it shows the error page,
      // and at 1060 s it reloads again. The grace is thus 60 s, and the crash at 1059 s does not
      // extend it.
      return next(shell::ProcessEnded{why, arg, m_now});
    }
    if (verb == "later") {
      // Moves the clock and nothing else. No timer fires by itself when time passes; a script has
      // to say so with "due".
      m_now += std::chrono::seconds(std::stoi(arg));
      return "";
    }
    if (verb == "hung" || verb == "answers") return next(shell::ResponsivenessChanged{verb == "answers"});
    if (verb == "due") {
      const shell::Timer timer = arg == "elsewhere"  ? shell::Timer::elsewhere_page
                                 : arg == "recovery" ? shell::Timer::recovery
                                                     : shell::Timer::unresponsive;
      // The flag tells whether the process answers at the moment the timer fires. With it "due
      // unresponsive" yields no action, and without it the process is ended.
      return next(shell::TimerDue{timer, has("answering")});
    }
    if (verb == "window") {
      auto target = url::parse(arg);
      return next(shell::NewWindowAsked{target ? &*target : nullptr, has("click")});
    }
    // A misspelt verb fails the test but does not stop the script.
    ADD_FAILURE() << "unknown step " << line;
    return "";
  }

  // For checks on state that no action reveals.
  const WindowPageState& state() const { return m_state; }

 private:
  // Stores the URL and returns a reference that holds for the window's lifetime. Appending to a
  // deque leaves references to its elements valid, while a vector could move them as it grows. An
  // address that does not parse fails the test and is replaced by the home address, so there is
  // still a URL to refer to.
  const url::Url& keep(const std::string& address) {
    auto parsed = url::parse(address);
    EXPECT_TRUE(parsed) << address;
    return m_urls.emplace_back(parsed ? *parsed : *url::parse(kHome));
  }

  // Events from step reach the state only through here, so each one changes the same m_state and
  // has its actions described in the same way.
  std::string next(const shell::WindowEvent& event) { return describe(shell::next(m_state, event)); }

  // Without actions the first part stands alone: "asked", not "asked; ".
  static std::string join(const std::string& a, const std::string& b) { return b.empty() ? a : a + "; " + b; }

  // The switch has no default, so a compiler with switch warnings on points out an enumerator that
  // is added later. The final return is for a value outside the enumeration.
  static const char* name(shell::Timer timer) {
    switch (timer) {
      case shell::Timer::elsewhere_page: return "elsewhere";
      case shell::Timer::recovery: return "recovery";
      case shell::Timer::unresponsive: return "unresponsive";
    }
    return "?";
  }

  static const char* name(shell::OwnPage page) {
    switch (page) {
      case shell::OwnPage::offline: return "offline";
      case shell::OwnPage::error: return "error";
      case shell::OwnPage::elsewhere: return "elsewhere";
      case shell::OwnPage::memory: return "memory";
    }
    return "?";
  }

  // Writes the actions in the order they were returned, separated by "; ", which makes their order
  // part of what a script checks. "cancel unresponsive; start recovery" does not match the same
  // two the other way round.
  static std::string describe(const std::vector<shell::WindowAction>& actions) {
    std::string out;
    for (const shell::WindowAction& action : actions) {
      std::string one;
      if (const auto* load = std::get_if<shell::LoadAddress>(&action)) {
        one = "load " + load->address;
      } else if (const auto* show = std::get_if<shell::ShowOwnPage>(&action)) {
        one = std::string("show ") + name(show->page) + " at " + show->address;
        // Values follow as NAME=value in the order the action lists them, so ADDRESS has to come
        // before HOST on the elsewhere page.
        for (const shell::PageValue& value : show->values) one += " " + value.name + "=" + value.value;
      } else if (const auto* start = std::get_if<shell::StartTimer>(&action)) {
        one = std::string("start ") + name(start->timer);
        // A timer without delay is written without a number: "start elsewhere" fires as soon as it
        // can, "start unresponsive 10s" waits.
        if (start->delay.count() != 0) one += " " + std::to_string(start->delay.count()) + "s";
      } else if (const auto* cancel = std::get_if<shell::CancelTimer>(&action)) {
        one = std::string("cancel ") + name(cancel->timer);
      } else if (std::holds_alternative<shell::EndWebProcess>(action)) {
        one = "end process";
      } else if (const auto* tell = std::get_if<shell::TellNewWindowHook>(&action)) {
        one = "new window " + url::href(tell->target) + (tell->user ? " user" : "");
      }
      out += (out.empty() ? "" : "; ") + one;
    }
    return out;
  }

  WindowPageState m_state;
  std::deque<url::Url> m_urls;  // what the navigation events refer to
  // A made-up clock, moved only by "later", so results do not depend on how fast the test runs.
  std::chrono::steady_clock::time_point m_now{1000s};
  int m_presses = 0;
};

// A window that has each of its own pages, the starting point for cases that do not say otherwise.
shell::WindowPages all_pages() {
  return {.home = kHome, .offline = true, .error = true, .elsewhere = true, .memory = true};
}

// The answer must match in full. An empty one means that no action came back, except for "press"
// and "later", which return an empty string in any case.
struct Step {
  const char* event;
  const char* answer;
};

struct Case {
  const char* what;
  std::vector<Step> steps;
  // A case that names its pages replaces the whole set: {.home = kHome, .error = true} leaves the
  // offline, elsewhere and memory pages at their defaults, which the scripts treat as absent.
  shell::WindowPages pages = all_pages();
};

// Without this, gtest would print a failing parameter as raw bytes instead of its description.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

class WindowPageScripts : public ::testing::TestWithParam<Case> {};

TEST_P(WindowPageScripts, AnswerEachStepAsWritten) {
  // One window serves the whole script. A mismatch does not end the loop, so one wrong step may
  // cause others after it, and the first one reported is the one to look at.
  Window window(GetParam().pages);
  for (const Step& step : GetParam().steps) {
    EXPECT_EQ(window.step(step.event), step.answer) << GetParam().what << ", at: " << step.event;
  }
}

// The "elsewhere" and "recovery" timers separate a decision from its effect, so a script can place
// other events between the two. A refusal in an empty window only starts the timer, and the page
// appears at "due elsewhere". If that timer comes due while a site page is showing, nothing
// happens. Where a page is shown "at" an address, that is the last allowed one or home, while
// ADDRESS holds the refused target. HOST repeats the whole address for a mailto target, which has
// no host.
INSTANTIATE_TEST_SUITE_P(
    Orders, WindowPageScripts,
    ::testing::Values(
        Case{"a refused start-up load shows the elsewhere page under the home address once answered",
             {{"refuse https://away.example/x", "asked empty; start elsewhere"},
              {"due elsewhere",
               "show elsewhere at https://home.example/ ADDRESS=https://away.example/x HOST=away.example"},
              {"commit", ""},
              // On the shell's page the window still has no site page to stay on.
              {"refuse https://away.example/y", "asked empty; start elsewhere"}}},
        Case{"a refused redirect of an allowed start-up load: the elsewhere page under the allowed address",
             {{"allow https://home.example/a", "asked empty"},
              {"refuse https://away.example/x hop", "asked hop empty; start elsewhere"},
              {"due elsewhere",
               "show elsewhere at https://home.example/a ADDRESS=https://away.example/x HOST=away.example"}}},
        Case{"once a site page committed, a refusal leaves the window as it is",
             {{"allow https://home.example/a", "asked empty"},
              {"commit", ""},
              {"refuse https://away.example/x", "asked"},
              {"refuse https://away.example/x hop", "asked hop"},
              {"due elsewhere", ""}}},
        Case{"an own page's commit after a refused load is no site page; the user's click on it may leave",
             {{"refuse https://away.example/x", "asked empty; start elsewhere"},
              {"due elsewhere",
               "show elsewhere at https://home.example/ ADDRESS=https://away.example/x HOST=away.example"},
              {"commit", ""},
              {"press", ""},
              {"refuse https://away.example/x click", "asked user"},
              {"refuse https://away.example/x click", "asked empty; start elsewhere"}}},
        Case{"the latest allowed load names the elsewhere page until a site page commits",
             {{"allow https://home.example/a", "asked empty"},
              {"allow https://home.example/b", "asked empty"},
              {"refuse mailto:someone@away.example", "asked empty; start elsewhere"},
              {"due elsewhere",
               "show elsewhere at https://home.example/b ADDRESS=mailto:someone@away.example "
               "HOST=mailto:someone@away.example"},
              {"commit", ""},
              {"allow https://home.example/c", "asked empty"},
              {"commit", ""},
              {"crash https://home.example/c", "cancel unresponsive; start recovery"},
              {"refuse https://away.example/x", "asked empty; start elsewhere"},
              {"due elsewhere",
               "show elsewhere at https://home.example/ ADDRESS=https://away.example/x HOST=away.example"}}},
        Case{"only a failure to reach the site shows the offline page",
             {{"fail-tls https://home.example/a", ""},
              {"fail-net https://home.example/a", "show offline at https://home.example/a ADDRESS=https://home.example/a"},
              {"commit", ""},
              {"refuse https://away.example/x", "asked empty; start elsewhere"}}},
        Case{"without the page, a failure is left to the web view, and a site page stays a site page",
             {{"allow https://home.example/a", "asked empty"},
              {"commit", ""},
              {"fail-net https://home.example/b", ""},
              {"commit", ""},
              {"refuse https://away.example/x", "asked"}},
             {.home = kHome, .error = true}},
        Case{"a crash reloads once; a second within the grace shows the error page",
             {{"commit", ""},
              {"crash https://home.example/a", "cancel unresponsive; start recovery"},
              {"due recovery", "load https://home.example/a"},
              {"commit", ""},
              {"later 59", ""},
              {"crash https://home.example/a", "cancel unresponsive; start recovery"},
              {"due recovery", "show error at https://home.example/a ADDRESS=https://home.example/a"},
              {"later 1", ""},
              {"crash https://home.example/a", "cancel unresponsive; start recovery"},
              {"due recovery", "load https://home.example/a"}}},
        Case{"an end without an address recovers at home",
             {{"crash", "cancel unresponsive; start recovery"}, {"due recovery", "load https://home.example/"}}},
        Case{"a page past the memory bound gets its page, or the error page when the window has none",
             {{"memory https://home.example/a", "cancel unresponsive; start recovery"},
              {"due recovery", "show memory at https://home.example/a ADDRESS=https://home.example/a"}}},
        Case{"memory without its page",
             {{"memory https://home.example/a", "cancel unresponsive; start recovery"},
              {"due recovery", "show error at https://home.example/a ADDRESS=https://home.example/a"}},
             {.home = kHome, .error = true}},
        Case{"a hang is given its time, which starts over when the process answers",
             {{"hung", "start unresponsive 10s"},
              {"hung", ""},
              {"answers", "cancel unresponsive"},
              {"hung", "start unresponsive 10s"},
              {"due unresponsive answering", ""},
              {"hung", "start unresponsive 10s"},
              {"due unresponsive", "end process"},
              {"ended https://home.example/a", "cancel unresponsive; start recovery"},
              {"due recovery", "show error at https://home.example/a ADDRESS=https://home.example/a"},
              {"hung", "start unresponsive 10s"},
              {"crash https://home.example/a", "cancel unresponsive; start recovery"},
              {"hung", "start unresponsive 10s"}}},
        Case{"a process end while an own page is on its way: the recovery's reload commits a site page",
             {{"fail-net https://home.example/a", "show offline at https://home.example/a ADDRESS=https://home.example/a"},
              {"crash https://home.example/a", "cancel unresponsive; start recovery"},
              {"due recovery", "load https://home.example/a"},
              {"commit", ""},
              {"refuse https://away.example/x", "asked"}}},
        Case{"a press during the recovery counts until the reload's document replaces it",
             {{"commit", ""},
              {"press", ""},
              {"crash https://home.example/a", "cancel unresponsive; start recovery"},
              {"refuse https://away.example/x click", "asked empty; start elsewhere"},
              {"press", ""},
              {"allow https://home.example/a click", "asked user"},
              {"due recovery", "load https://home.example/a"},
              {"allow https://home.example/a click hop", "asked user hop empty"},
              {"commit", ""},
              {"refuse https://away.example/x click", "asked"}}},
        Case{"of a press's new-window requests only the first carries it",
             {{"commit", ""},
              {"window https://away.example/x click", "new window https://away.example/x"},
              {"press", ""},
              {"window https://away.example/x click", "new window https://away.example/x user"},
              {"window https://away.example/y click", "new window https://away.example/y"},
              {"press", ""},
              {"window http://[bad click", ""},
              {"window https://away.example/z click", "new window https://away.example/z"}}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string("case") + std::to_string(p.index); });

TEST(WindowPage, PressNoticesOpenAndCloseTheDocumentsPresses) {
  struct NoticeCase {
    std::vector<const char*> notices;
    // Whether a click after these notices still counts as the user's.
    bool carries;
  };
  // "pressed" opens a press and "over" closes the ones it lists, so "over a:2 a:1" ends a:1, while
  // "over a:2" and an empty list leave it open. The last two rows are not valid notices. They show
  // that a press the toolkit saw does not count until the page has reported it.
  const NoticeCase cases[] = {
      {{"pressed a:1"}, true},
      {{"pressed a:1", "over a:1"}, false},
      {{"pressed a:1", "over a:2 a:1"}, false},
      {{"pressed a:1", "over a:2"}, true},
      {{"pressed a:1", "over "}, true},
      {{"press a:1"}, false},
      {{"overpressed a:1"}, false},
  };
  for (const NoticeCase& c : cases) {
    WindowPageState state;
    // Set by hand, since no commit runs in this test.
    state.showing_site_page = true;
    (void)shell::next(state, shell::PressSeen{});
    for (const char* notice : c.notices) (void)shell::next(state, shell::PressNotice{notice});
    // The click is claimed each time and no redirect is involved, so the result depends on the
    // notices alone.
    const shell::NavigationAsk ask = shell::ask_navigation(state, true, false);
    EXPECT_EQ(ask.user, c.carries) << c.notices.back();
  }
}

// The timers still start in a window without own pages, but when they come due there is nothing to
// show and the answer is empty.
TEST(WindowPage, AnOwnPageTheWindowLacksIsNeverShownNorAwaited) {
  Window window({.home = kHome});
  EXPECT_EQ(window.step("refuse https://away.example/x"), "asked empty; start elsewhere");
  EXPECT_EQ(window.step("due elsewhere"), "");
  EXPECT_EQ(window.step("ended https://home.example/a"), "cancel unresponsive; start recovery");
  EXPECT_EQ(window.step("due recovery"), "");
  // Were a page still awaited here, the commit below would be taken for that page's and the window
  // would not count as showing a site page.
  EXPECT_FALSE(window.state().own_page_pending);
  EXPECT_EQ(window.step("allow https://home.example/a"), "asked empty");
  EXPECT_EQ(window.step("commit"), "");
  EXPECT_TRUE(window.state().showing_site_page);
}

}  // namespace
