#include "web_context.hpp"

#include "core/memory_bound.hpp"

namespace shell {
namespace {

Result<GRef<WebKitWebContext>> new_web_context(const MemoryBound& bound) {
  auto settings = pressure_settings(bound);
  if (!settings) return std::unexpected(settings.error());
  if (!*settings) return GRef<WebKitWebContext>::adopt(webkit_web_context_new());

  const PressureSettings& s = **settings;
  GUnique<WebKitMemoryPressureSettings> pressure(webkit_memory_pressure_settings_new());
  webkit_memory_pressure_settings_set_memory_limit(pressure.get(), s.limit_mib);
  // Each setter refuses a value out of order with the ones already set
  // (WebKit's defaults at first: 0.33, 0.5 and no end), so the thresholds
  // are moved in an order that keeps them in order at every step.
  webkit_memory_pressure_settings_set_kill_threshold(pressure.get(), s.kill);
  if (s.conservative < webkit_memory_pressure_settings_get_strict_threshold(pressure.get())) {
    webkit_memory_pressure_settings_set_conservative_threshold(pressure.get(), s.conservative);
    webkit_memory_pressure_settings_set_strict_threshold(pressure.get(), s.strict);
  } else {
    webkit_memory_pressure_settings_set_strict_threshold(pressure.get(), s.strict);
    webkit_memory_pressure_settings_set_conservative_threshold(pressure.get(), s.conservative);
  }
  webkit_memory_pressure_settings_set_poll_interval(pressure.get(), s.poll_seconds);
  // The settings are a construct-only property: every web process the
  // context starts gets them.
  return GRef<WebKitWebContext>::adopt(
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", pressure.get(), nullptr)));
}

}  // namespace

Result<GRef<WebKitWebContext>> create_web_context(const MemoryBound& bound) {
  return new_web_context(bound);
}

}  // namespace shell
