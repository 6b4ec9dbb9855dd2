/*
 * Feeds each event to `next` and runs the `apply` overload that matches the type of each action it
 * returns. Timers close the circle: an action arms one of the TimeoutSources in WindowState, and
 * when that fires, `on_timer` sends a TimerDue event back through `feed_window_page`.
 * `set_up_window_page` tells the rule beforehand which own pages the window has.
 */
#include "window_page.hpp"

#include <string>
#include <variant>
#include <vector>

#include "shell_pages.hpp"
#include "toolkit/guard.hpp"
#include "toolkit/hand_off.hpp"
#include "window_state.hpp"

namespace shell {
namespace {

// The last case breaks out to the final return, so every path returns a key, and with no default
// label a compiler can still warn about an enumerator left out.
const std::string& page_key(const ShellPages& pages, OwnPage page) {
  switch (page) {
    case OwnPage::offline: return pages.offline_key;
    case OwnPage::error: return pages.error_key;
    case OwnPage::elsewhere: return pages.elsewhere_key;
    case OwnPage::memory: break;
  }
  return pages.memory_key;
}

TimeoutSource& source(WindowState& state, Timer timer) {
  switch (timer) {
    case Timer::elsewhere_page: return state.elsewhere_page;
    case Timer::recovery: return state.recovery;
    case Timer::unresponsive: break;
  }
  return state.unresponsive_timer;
}

// A GSourceFunc receives one pointer, which the state takes up, so the timer's identity is
// compiled into the function: one instance for each Timer.
template <Timer timer>
gboolean on_timer(gpointer data) {
  auto& state = *static_cast<WindowState*>(data);
  // Comes before the event is fed, because the rule's answer may start or cancel this same timer
  // while the callback is still running.
  source(state, timer).fired();
  // The safe answer: the window stays as it is.
  guarded("window timer", [&] {
    // Only the unresponsive timer asks the web view; for the other two the value is simply false.
    const bool responsive =
        timer == Timer::unresponsive && webkit_web_view_get_is_web_process_responsive(state.web_view.get()) != FALSE;
    (void)feed_window_page(state, TimerDue{timer, responsive});
  });
  return G_SOURCE_REMOVE;
}

GSourceFunc callback(Timer timer) {
  switch (timer) {
    case Timer::elsewhere_page: return on_timer<Timer::elsewhere_page>;
    case Timer::recovery: return on_timer<Timer::recovery>;
    case Timer::unresponsive: break;
  }
  return on_timer<Timer::unresponsive>;
}

void apply(WindowState& state, const LoadAddress& load) {
  webkit_web_view_load_uri(state.web_view.get(), load.address.c_str());
}

void apply(WindowState& state, const ShowOwnPage& show) {
  std::vector<Placeholder> values;
  values.reserve(show.values.size());
  for (const PageValue& value : show.values) values.push_back({value.name, value.value});
  (void)show_shell_page(state, page_key(state.pages, show.page), show.address, values);
}

void apply(WindowState& state, const StartTimer& start) {
  TimeoutSource& timer = source(state, start.timer);
  // A zero delay still goes through the main loop, so the callback never runs inside this `apply`,
  // and the remaining actions of the current event are applied first.
  if (start.delay.count() == 0) {
    timer.start_when_idle(callback(start.timer), &state);
  } else {
    timer.start(start.delay, callback(start.timer), &state);
  }
}

void apply(WindowState& state, const CancelTimer& cancel) { source(state, cancel.timer).cancel(); }

// "web-process-terminated" follows, with the reason that shows the error page.
void apply(WindowState& state, const EndWebProcess&) { webkit_web_view_terminate_web_process(state.web_view.get()); }

// The hook decides; no answer makes a window.
void apply(WindowState& state, const TellNewWindowHook& tell) {
  if (!state.on_new_window) return;
  const NewWindowDecision decision = state.on_new_window(NewWindowRequest{tell.target, WindowFeatures{}, tell.user});
  // An address for this window is loaded directly, without another event for the rule here; a
  // decision of any other kind than these two does nothing.
  if (const auto* here = std::get_if<LoadInWindow>(&decision)) {
    webkit_web_view_load_uri(state.web_view.get(), url::href(here->address).c_str());
  } else if (const auto* away = std::get_if<HandOff>(&decision)) {
    hand_off(gtk_widget_get_display(GTK_WIDGET(state.web_view.get())), away->address);
  }
}

}  // namespace

// Needs `state.pages` filled in first: the flags are worked out once, here, and do not follow
// later changes to the keys.
void set_up_window_page(WindowState& state) {
  state.page.pages = WindowPages{
      .home = state.pages.home,
      .offline = !state.pages.offline_key.empty(),
      .error = !state.pages.error_key.empty(),
      .elsewhere = !state.pages.elsewhere_key.empty(),
      .memory = !state.pages.memory_key.empty(),
  };
}

bool feed_window_page(WindowState& state, const WindowEvent& event) {
  // The list is complete and local before the first action runs, so an event fed from within an
  // `apply` works on a list of its own.
  const std::vector<WindowAction> actions = next(state.page, event);
  for (const WindowAction& action : actions) {
    std::visit([&](const auto& a) { apply(state, a); }, action);
  }
  return shows_own_page(actions);
}

}  // namespace shell
