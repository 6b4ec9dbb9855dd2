#include "colour_scheme.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/guard.hpp"

namespace shell {
namespace {

constexpr char kPortal[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettings[] = "org.freedesktop.portal.Settings";
constexpr char kAppearance[] = "org.freedesktop.appearance";
constexpr char kColourScheme[] = "color-scheme";
constexpr char kPreferDark[] = "gtk-application-prefer-dark-theme";
// Long enough for a portal that is started on demand; the app never waits
// for it.
constexpr int kReadTimeoutMs = 10'000;

// The number in a portal's value. Read wraps it in one variant more than
// the signal does (and some portals in none), so any wrapping is taken
// off; anything but a uint32 inside is no answer.
std::optional<std::uint32_t> portal_number(GVariant* value) {
  GUnique<GVariant> held(g_variant_ref(value));
  for (int depth = 0; depth < 4 && g_variant_is_of_type(held.get(), G_VARIANT_TYPE_VARIANT); ++depth) {
    held.reset(g_variant_get_variant(held.get()));
  }
  if (!g_variant_is_of_type(held.get(), G_VARIANT_TYPE_UINT32)) return std::nullopt;
  return g_variant_get_uint32(held.get());
}

bool setting_dark(GtkSettings* settings) {
  gboolean dark = FALSE;
  g_object_get(settings, kPreferDark, &dark, nullptr);
  return dark != FALSE;
}

}  // namespace

DesktopColourScheme::DesktopColourScheme(GtkSettings* settings, GDBusConnection* bus)
    : m_settings(GRef<GtkSettings>::retain(settings)),
      m_toolkit_dark(setting_dark(settings)),
      m_bus(GRef<GDBusConnection>::retain(bus)),
      m_pending(GRef<GCancellable>::adopt(g_cancellable_new())) {
  // Subscribed before asking, so that a change between the question and
  // its answer is not lost.
  m_subscription = g_dbus_connection_signal_subscribe(bus, kPortal, kSettings, "SettingChanged", kPortalPath,
                                                      kAppearance, G_DBUS_SIGNAL_FLAGS_NONE, on_changed, this, nullptr);
  g_dbus_connection_call(bus, kPortal, kPortalPath, kSettings, "Read", g_variant_new("(ss)", kAppearance, kColourScheme),
                         G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kReadTimeoutMs, m_pending.get(), on_read,
                         this);
}

DesktopColourScheme::~DesktopColourScheme() {
  // The answer, when it comes, finds the call cancelled and touches nothing.
  g_cancellable_cancel(m_pending.get());
  if (m_subscription != 0) g_dbus_connection_signal_unsubscribe(m_bus.get(), m_subscription);
}

void DesktopColourScheme::on_read(GObject* bus, GAsyncResult* result, gpointer self) {
  GUniqueOut<GError> error;
  GUnique<GVariant> reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, error.out()));
  // Cancelled: `self` is gone. Any other error (no portal, no such setting,
  // a timeout) keeps the toolkit's setting.
  if (!reply) return;
  guarded("colour scheme read", [&] {
    auto& follower = *static_cast<DesktopColourScheme*>(self);
    if (follower.m_changed) return;
    GUnique<GVariant> value(g_variant_get_child_value(reply.get(), 0));
    follower.apply(colour_scheme_from_portal(portal_number(value.get())));
  });
}

void DesktopColourScheme::on_changed(GDBusConnection*, const char*, const char*, const char*, const char*,
                                     GVariant* parameters, gpointer self) {
  guarded("colour scheme change", [&] {
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
    const char* space = nullptr;
    const char* key = nullptr;
    GVariant* raw = nullptr;
    g_variant_get(parameters, "(&s&sv)", &space, &key, &raw);
    GUnique<GVariant> value(raw);
    if (std::string_view(space) != kAppearance || std::string_view(key) != kColourScheme) return;
    auto& follower = *static_cast<DesktopColourScheme*>(self);
    follower.m_changed = true;
    follower.apply(colour_scheme_from_portal(portal_number(value.get())));
  });
}

void DesktopColourScheme::apply(ColourScheme scheme) {
  const bool dark = prefers_dark(scheme, m_toolkit_dark);
  // Set only on a change: every notification makes WebKit tell each page.
  if (dark != setting_dark(m_settings.get())) g_object_set(m_settings.get(), kPreferDark, gboolean(dark), nullptr);
}

std::unique_ptr<DesktopColourScheme> follow_desktop_colour_scheme(GtkApplication* application) {
  GDBusConnection* bus = g_application_get_dbus_connection(G_APPLICATION(application));
  GtkSettings* settings = gtk_settings_get_default();
  if (!bus || !settings) return nullptr;
  return std::make_unique<DesktopColourScheme>(settings, bus);
}

}  // namespace shell
