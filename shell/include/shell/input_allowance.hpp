// Which navigations and window requests carry the user's allowance to leave
// the app. Pure: the shell feeds it what it sees of the user's input and of
// the page, and asks it at every decision.
//
// One real input event (a button or key press) allows one thing. The
// toolkit reports the press before the web process sees it; the page's
// document reports, from a script world of the shell's own, each trusted
// press it receives, ahead of the page's own handlers and on the same
// ordered channel as the decisions those handlers cause. So an allowance
// belongs to exactly the press whose handlers run next, however fast the
// presses come, and a press that reached the window but not the page (a
// menu key) allows nothing in the page.
#pragma once

namespace shell {

class InputAllowance {
 public:
  // The toolkit delivered a real press to the window.
  void press_seen() noexcept {
    if (m_unclaimed < kMostUnclaimed) ++m_unclaimed;
  }
  // A document of the window received a trusted press. It stands for one the
  // toolkit delivered; with none left to claim it allows nothing.
  void press_reached_page() noexcept {
    if (m_unclaimed == 0) return;
    --m_unclaimed;
    m_available = true;
  }
  // Whether a decision the web view attributes to the user's gesture may
  // count as the user's: only while the latest press has allowed nothing yet.
  [[nodiscard]] bool carries(bool user_gesture) const noexcept { return user_gesture && m_available; }
  // A request that carried the allowance was refused: the press has had its one.
  void spend() noexcept { m_available = false; }
  // A new top-level document: what the press acted on is gone.
  void document_replaced() noexcept { m_available = false; }

 private:
  // Presses the window took that never reached a page (menu keys, presses
  // while the page hung) are forgotten beyond this many.
  static constexpr int kMostUnclaimed = 64;
  int m_unclaimed = 0;
  bool m_available = false;
};

}  // namespace shell
