#include "core/window_page.hpp"

#include <utility>

#include "core/page_text.hpp"

namespace shell {
namespace {

using Actions = std::vector<WindowAction>;

bool has(const WindowPages& pages, OwnPage page) noexcept {
  switch (page) {
    case OwnPage::offline: return pages.offline;
    case OwnPage::error: return pages.error;
    case OwnPage::elsewhere: return pages.elsewhere;
    case OwnPage::memory: return pages.memory;
  }
  return false;
}

// The page's commit is then no site page, whatever it replaces.
Actions show(WindowPageState& state, OwnPage page, std::string address, std::vector<PageValue> values) {
  if (!has(state.pages, page)) return {};
  state.own_page_pending = true;
  state.showing_site_page = false;
  return {ShowOwnPage{page, std::move(address), std::move(values)}};
}

Actions on(WindowPageState& state, const PressSeen&) {
  state.allowance.press_seen();
  return {};
}

Actions on(WindowPageState& state, const PressNotice& notice) {
  constexpr std::string_view pressed = "pressed ", over = "over ";
  if (notice.text.starts_with(pressed)) {
    state.allowance.press_reached_page(std::string(notice.text.substr(pressed.size())));
  } else if (notice.text.starts_with(over)) {
    std::string_view presses = notice.text.substr(over.size());
    while (!presses.empty()) {
      const auto space = presses.find(' ');
      state.allowance.press_over(presses.substr(0, space));
      presses = space == std::string_view::npos ? std::string_view{} : presses.substr(space + 1);
    }
  }
  return {};
}

Actions on(WindowPageState& state, const NavigationDecided& decided) {
  const NavigationAsk& ask = decided.ask;
  if (decided.allowed) {
    if (!state.showing_site_page) state.last_allowed_load = decided.address;
    if (ask.user && !ask.redirect) state.allowance.taken_by_navigation();
    return {};
  }
  if (ask.user) state.allowance.spend(ask.redirect);
  if (!ask.leaves_empty) return {};
  // Shown under the address the window was loading, once the refusal has
  // been answered: a load started inside the decision leaves a page whose
  // links go nowhere.
  state.elsewhere = WindowPageState::Elsewhere{
      .address = state.last_allowed_load.empty() ? state.pages.home : state.last_allowed_load,
      .target = url::href(decided.target),
      .host = host_for_display(decided.target),
  };
  return {StartTimer{Timer::elsewhere_page}};
}

// Of the requests the user's action makes, only the first carries its allowance.
Actions on(WindowPageState& state, const NewWindowAsked& asked) {
  const bool user = state.allowance.carries(asked.user_gesture, false);
  if (user) state.allowance.spend(false);
  if (!asked.target) return {};
  return {TellNewWindowHook{*asked.target, user}};
}

Actions on(WindowPageState& state, const LoadCommitted&) {
  state.showing_site_page = !state.own_page_pending;
  state.own_page_pending = false;
  state.allowance.document_replaced();
  if (state.showing_site_page) state.last_allowed_load.clear();
  return {};
}

// Only a failure to reach the site gets the offline page; everything else
// the user sees as the web view reports it.
Actions on(WindowPageState& state, const LoadFailed& failed) {
  if (!is_network_failure(failed.error)) return {};
  return show(state, OwnPage::offline, failed.address, {{"ADDRESS", failed.address}});
}

Actions on(WindowPageState& state, const ProcessEnded& ended) {
  // The document is gone with its process, and so is whatever the user
  // last pressed in it, and a page of the shell's own that was on its way:
  // the next commit is the recovery's.
  state.unresponsive_timer = false;
  state.showing_site_page = false;
  state.own_page_pending = false;
  state.allowance.document_replaced();
  const AfterProcessEnd step = after_process_end(ended.why, state.last_recovery_reload, ended.now);
  if (step == AfterProcessEnd::reload) state.last_recovery_reload = ended.now;
  state.recovery = WindowPageState::Recovery{step, ended.address.empty() ? state.pages.home : ended.address};
  // What follows waits until WebKit has finished reporting the end: a load
  // started inside the report starts no new process.
  return {CancelTimer{Timer::unresponsive}, StartTimer{Timer::recovery}};
}

// The limit runs from the first unanswered check and starts over when the
// process answers again.
Actions on(WindowPageState& state, const ResponsivenessChanged& changed) {
  if (changed.responsive) {
    state.unresponsive_timer = false;
    return {CancelTimer{Timer::unresponsive}};
  }
  if (state.unresponsive_timer) return {};
  state.unresponsive_timer = true;
  return {StartTimer{Timer::unresponsive, UNRESPONSIVE_LIMIT}};
}

Actions elsewhere_due(WindowPageState& state) {
  auto elsewhere = std::exchange(state.elsewhere, std::nullopt);
  if (!elsewhere) return {};
  return show(state, OwnPage::elsewhere, std::move(elsewhere->address),
              {{"ADDRESS", std::move(elsewhere->target)}, {"HOST", std::move(elsewhere->host)}});
}

Actions recovery_due(WindowPageState& state) {
  auto recovery = std::exchange(state.recovery, std::nullopt);
  if (!recovery) return {};
  if (recovery->step == AfterProcessEnd::reload) return {LoadAddress{std::move(recovery->address)}};
  const bool memory = recovery->step == AfterProcessEnd::show_memory_page && state.pages.memory;
  const std::string& address = recovery->address;
  return show(state, memory ? OwnPage::memory : OwnPage::error, address, {{"ADDRESS", address}});
}

Actions on(WindowPageState& state, const TimerDue& due) {
  switch (due.timer) {
    case Timer::elsewhere_page: return elsewhere_due(state);
    case Timer::recovery: return recovery_due(state);
    case Timer::unresponsive:
      state.unresponsive_timer = false;
      // The end is then reported as any other, with the reason that shows
      // the error page.
      if (due.responsive) return {};
      return {EndWebProcess{}};
  }
  return {};
}

}  // namespace

NavigationAsk ask_navigation(const WindowPageState& state, bool user_gesture, bool redirect) noexcept {
  // A redirect hop counts as the navigation it continues, however late the
  // server answers.
  const bool user = state.allowance.carries(user_gesture, redirect);
  // Without a site page, the window has nothing to stay on, except when the
  // user's own click on one of the shell's pages asks to leave.
  const bool leaves_empty = !state.showing_site_page && (redirect || !user);
  return {user, redirect, leaves_empty};
}

std::vector<WindowAction> next(WindowPageState& state, const WindowEvent& event) {
  return std::visit([&](const auto& e) { return on(state, e); }, event);
}

bool shows_own_page(const std::vector<WindowAction>& actions) noexcept {
  for (const WindowAction& action : actions) {
    if (std::holds_alternative<ShowOwnPage>(action)) return true;
  }
  return false;
}

}  // namespace shell
