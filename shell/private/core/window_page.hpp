// What a window shows, and what it does next, as one rule over plain values.
// The toolkit side turns what the web view and the window report into
// events, hands them to `next`, and applies the actions it returns in their
// order; nothing else changes what the window shows.
//
// What the rule keeps: whether the top-level document is a page of the site,
// whether one of the shell's own pages (offline, error, elsewhere, memory)
// is on its way, the address of the latest load the navigation hook allowed
// while the window had no site page, the hand-off allowance of the user's
// presses, what waits to be shown once WebKit has finished the report in
// hand, and the bookkeeping of the recovery after the web process ended.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/input_allowance.hpp"
#include "core/load_failure.hpp"
#include "core/page_recovery.hpp"
#include "url/url.hpp"

namespace shell {

enum class OwnPage { offline, error, elsewhere, memory };

// Which of the shell's own pages the window has, and its start address.
struct WindowPages {
  std::string home;
  bool offline = false;
  bool error = false;
  bool elsewhere = false;
  bool memory = false;
};

// Steps that wait for the event loop: a load or page started inside one of
// WebKit's reports (a policy decision, a process end) goes wrong, and a hang
// is given its time.
enum class Timer {
  elsewhere_page,  // once idle
  recovery,        // once idle
  unresponsive,    // after UNRESPONSIVE_LIMIT
};

struct WindowPageState {
  WindowPages pages;

  bool showing_site_page = false;
  bool own_page_pending = false;
  std::string last_allowed_load;
  InputAllowance allowance;

  struct Elsewhere {
    std::string address;  // what the window shows it under
    std::string target;   // where the refused load led
    std::string host;
  };
  std::optional<Elsewhere> elsewhere;  // waits for Timer::elsewhere_page

  struct Recovery {
    AfterProcessEnd step = AfterProcessEnd::reload;
    std::string address;
  };
  std::optional<Recovery> recovery;  // waits for Timer::recovery
  std::optional<std::chrono::steady_clock::time_point> last_recovery_reload;
  bool unresponsive_timer = false;
};

// Events.

// The toolkit delivered a real press (button, key, touch) to the window.
struct PressSeen {};
// A message of the document's press script: "pressed TOKEN" or
// "over TOKEN TOKEN ...".
struct PressNotice {
  std::string_view text;
};
// The hook answered a navigation asked with `ask_navigation`.
struct NavigationAsk {
  bool user = false;
  bool redirect = false;
  bool leaves_empty = false;
};
struct NavigationDecided {
  std::string_view address;  // as the web view asked for it
  const url::Url& target;    // `address` parsed
  NavigationAsk ask;
  bool allowed = false;
};
// A page asked for a new window; `target` is null when its address does not parse.
struct NewWindowAsked {
  const url::Url* target = nullptr;
  bool user_gesture = false;
};
struct LoadCommitted {};
// The top-level document at `address` failed to load.
struct LoadFailed {
  std::string address;
  LoadError error;
};
struct ProcessEnded {
  ProcessEnd why = ProcessEnd::crashed;
  std::string address;  // the view's address; empty when it has none
  std::chrono::steady_clock::time_point now;
};
struct ResponsivenessChanged {
  bool responsive = true;
};
// A timer started by a StartTimer action is due. `responsive` is read
// for Timer::unresponsive only.
struct TimerDue {
  Timer timer = Timer::elsewhere_page;
  bool responsive = false;
};

using WindowEvent = std::variant<PressSeen, PressNotice, NavigationDecided, NewWindowAsked, LoadCommitted, LoadFailed,
                                 ProcessEnded, ResponsivenessChanged, TimerDue>;

// Actions, applied in order.

struct LoadAddress {
  std::string address;
};
struct PageValue {
  std::string name;  // a placeholder of the page, without braces
  std::string value;
};
// Shows the page under `address`; the window has it (WindowPages).
struct ShowOwnPage {
  OwnPage page = OwnPage::error;
  std::string address;
  std::vector<PageValue> values;
};
struct StartTimer {
  Timer timer = Timer::elsewhere_page;
  std::chrono::seconds delay{0};  // zero: once idle
};
struct CancelTimer {
  Timer timer = Timer::unresponsive;
};
struct EndWebProcess {};
struct TellNewWindowHook {
  url::Url target;
  bool user = false;
};

using WindowAction = std::variant<LoadAddress, ShowOwnPage, StartTimer, CancelTimer, EndWebProcess, TellNewWindowHook>;

// What the navigation hook is asked with: whether a decision the web view
// attributes to the user's gesture carries the user's allowance, and
// whether refusing it leaves the window with no page of the site.
[[nodiscard]] NavigationAsk ask_navigation(const WindowPageState& state, bool user_gesture, bool redirect) noexcept;

[[nodiscard]] std::vector<WindowAction> next(WindowPageState& state, const WindowEvent& event);

[[nodiscard]] bool shows_own_page(const std::vector<WindowAction>& actions) noexcept;

}  // namespace shell
