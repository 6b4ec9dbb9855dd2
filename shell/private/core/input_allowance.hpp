// Which navigations and window requests carry the user's allowance to leave
// the app. Pure: the shell feeds it what it sees of the user's input and of
// the page, and asks it at every decision.
//
// One real input event (a button or key press) allows one thing. The
// toolkit reports the press before the web process sees it. The page's
// document reports, from a script world of the shell's own, each trusted
// press it receives, ahead of the page's own handlers, and that the press
// is over a second after its release, after the handlers and what they
// started at once have run; both reports travel on the same ordered channel
// as the decisions those handlers cause. Each report of a press the toolkit
// delivered opens one allowance; the first refused request with the user's
// gesture spends the oldest one still open; the press's end closes its own
// if it is still open. So however fast presses come, and however far the
// window is behind, each allows one request of what its handlers start. A
// press that caused nothing stays open until its end, and a later press's
// second request within that time can take it. A press that reached the window but not the page (a menu
// key) allows nothing in the page.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>

namespace shell {

class InputAllowance {
 public:
  // The toolkit delivered a real press to the window.
  void press_seen() noexcept {
    if (m_unclaimed < kMostPending) ++m_unclaimed;
  }
  // A document of the window received a trusted press, named `press` by the
  // document. It stands for one the toolkit delivered; with none left to
  // claim it allows nothing.
  void press_reached_page(std::string press) {
    if (m_unclaimed == 0) return;
    --m_unclaimed;
    if (m_open.size() >= kMostPending) m_open.pop_front();
    m_open.push_back(std::move(press));
  }
  // The document's handlers of `press` have run: it allows nothing more.
  void press_over(std::string_view press) {
    const auto it = std::ranges::find(m_open, press);
    if (it != m_open.end()) m_open.erase(it);
  }
  // Whether a decision the web view attributes to the user's gesture counts
  // as the user's. A redirect hop counts as the navigation it continues.
  [[nodiscard]] bool carries(bool user_gesture, bool redirect) const noexcept {
    return user_gesture && ((redirect && m_navigation) || !m_open.empty());
  }
  // A request that carried the allowance was refused: its press has had its one.
  void spend(bool redirect) noexcept {
    if (redirect && m_navigation) {
      m_navigation = false;
    } else if (!m_open.empty()) {
      m_open.pop_front();
    }
  }
  // A navigation that carried the allowance was allowed: it is that press's
  // one, and its redirect hops carry it on, however late they come.
  void taken_by_navigation() noexcept {
    spend(false);
    m_navigation = true;
  }
  // A new top-level document: the navigation is over, and what the
  // presses acted on is gone.
  void document_replaced() noexcept {
    m_navigation = false;
    m_open.clear();
  }

 private:
  // Presses the window took that never reached a page (menu keys, presses
  // while the page hung), and presses whose end never came (a frame removed
  // meanwhile), are forgotten beyond this many.
  static constexpr std::size_t kMostPending = 64;
  std::size_t m_unclaimed = 0;
  std::deque<std::string> m_open;
  bool m_navigation = false;
};

}  // namespace shell
