// The desktop's colour scheme, followed at start and while the app runs:
// the settings portal's org.freedesktop.appearance color-scheme where there
// is a portal, the toolkit's own setting otherwise. GTK draws the window's
// own parts from `gtk-application-prefer-dark-theme` (GTK 4.8 and 4.18
// alike), and WebKit answers the pages' prefers-color-scheme from the same
// setting, so one property carries both.
#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "core/colour_scheme.hpp"
#include "toolkit/gref.hpp"

namespace shell {

class DesktopColourScheme {
 public:
  DesktopColourScheme(GtkSettings* settings, GDBusConnection* bus);
  ~DesktopColourScheme();
  DesktopColourScheme(const DesktopColourScheme&) = delete;
  DesktopColourScheme& operator=(const DesktopColourScheme&) = delete;

 private:
  static void on_read(GObject* bus, GAsyncResult* result, gpointer self);
  static void on_changed(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                         gpointer self);
  void apply(ColourScheme scheme);

  GRef<GtkSettings> m_settings;
  bool m_toolkit_dark = false;  // the toolkit's own setting, before the desktop's
  GRef<GDBusConnection> m_bus;
  GRef<GCancellable> m_pending;
  guint m_subscription = 0;
  bool m_changed = false;  // a change arrived: the first read's answer is stale
};

// The portal is asked without waiting: a portal that is absent, slow or
// answers garbage leaves the toolkit's setting as it was, and start-up never
// waits for it. Without a session bus nothing is followed. Holding the
// result keeps following; dropping it stops.
[[nodiscard]] std::unique_ptr<DesktopColourScheme> follow_desktop_colour_scheme(GtkApplication* application);

}  // namespace shell
