// Watches the X server for popups: override-redirect top-level windows, which
// is what GTK maps for menus (the web view's context menu among them), as
// opposed to the app's ordinary windows. Counts from the X server's own
// notifications, so nothing in the app under test is asked.
#pragma once

#include <set>
#include <string>

typedef struct _XDisplay Display;

namespace e2e {

class PopupWatch {
 public:
  explicit PopupWatch(const std::string& display_name);
  ~PopupWatch();
  PopupWatch(const PopupWatch&) = delete;
  PopupWatch& operator=(const PopupWatch&) = delete;

  // How often a popup was mapped since the watch began.
  int shown();
  // Whether a popup is mapped now.
  bool open();

 private:
  void take_events();

  Display* m_display;
  int m_shown = 0;
  std::set<unsigned long> m_mapped;
};

}  // namespace e2e
