// Which navigations and window requests carry the user's allowance to leave
// the app. Pure: the shell feeds it what it sees of the user's input and of
// the page, and asks it at every decision.
//
// One real input event (a button or key press) allows one thing. The
// toolkit reports the press before the web process sees it; the page's
// document reports, from a script world of the shell's own, each trusted
// press it receives, ahead of the page's own handlers and on the same
// ordered channel as the decisions those handlers cause. Each report that
// stands for a press the toolkit delivered opens one allowance; the first
// request with the user's gesture that is refused spends the oldest one
// still open. Allowances close after LIFETIME, as WebKit stops lending a
// press's gesture to timers by then, so a press that caused nothing cannot
// be saved up for later. A press that reached the window but not the page (a
// menu key) allows nothing in the page.
#pragma once

#include <chrono>
#include <deque>

namespace shell {

class InputAllowance {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds LIFETIME{1};

  // The toolkit delivered a real press to the window.
  void press_seen() noexcept {
    if (m_unclaimed < kMostPending) ++m_unclaimed;
  }
  // A document of the window received a trusted press. It stands for one the
  // toolkit delivered; with none left to claim it allows nothing.
  void press_reached_page(Clock::time_point now) {
    if (m_unclaimed == 0) return;
    --m_unclaimed;
    close_expired(now);
    if (m_open.size() < kMostPending) m_open.push_back(now);
  }
  // Whether a decision the web view attributes to the user's gesture counts
  // as the user's. A redirect hop counts as the navigation it continues.
  [[nodiscard]] bool carries(bool user_gesture, bool redirect, Clock::time_point now) const noexcept {
    if (!user_gesture) return false;
    if (redirect && m_navigation) return true;
    for (const auto opened : m_open) {
      if (now - opened < LIFETIME) return true;
    }
    return false;
  }
  // A request that carried the allowance was refused: its press has had its one.
  void spend(bool redirect, Clock::time_point now) {
    if (redirect && m_navigation) {
      m_navigation = false;
      return;
    }
    close_expired(now);
    if (!m_open.empty()) m_open.pop_front();
  }
  // A navigation that carried the allowance was allowed: it is that press's
  // one, and its redirect hops carry it on, however late they come.
  void taken_by_navigation(Clock::time_point now) {
    spend(false, now);
    m_navigation = true;
  }
  // A new top-level document: the navigation is over, and what the
  // presses acted on is gone.
  void document_replaced() noexcept {
    m_navigation = false;
    m_open.clear();
  }

 private:
  void close_expired(Clock::time_point now) {
    while (!m_open.empty() && now - m_open.front() >= LIFETIME) m_open.pop_front();
  }

  // Presses the window took that never reached a page (menu keys, presses
  // while the page hung) are forgotten beyond this many.
  static constexpr int kMostPending = 64;
  int m_unclaimed = 0;
  std::deque<Clock::time_point> m_open;
  bool m_navigation = false;
};

}  // namespace shell
