#include "web_view.hpp"

#include <string>

#include "rendering.hpp"
#include "channel_handler.hpp"
#include "user_script.hpp"

namespace shell {
namespace {

void add_main_frame_script(WebKitUserContentManager* manager, std::string_view source) {
  add_document_start_script(manager, source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME);
}

GRef<WebKitSettings> default_settings() {
  auto settings = GRef<WebKitSettings>::adopt(webkit_settings_new());
  webkit_settings_set_enable_javascript(settings.get(), TRUE);
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  webkit_settings_set_media_playback_requires_user_gesture(settings.get(), FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings.get(), FALSE);
  // With no GPU, WebKit's compositing would run on a software OpenGL; drawing
  // the page on the CPU is lighter and no slower.
  if (!has_gpu_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return settings;
}

}  // namespace

void create_web_view(const AppState& app, const WindowSpec& spec, WindowState& state) {
  auto manager = GRef<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  install_request_channel(state, manager.get());
  // Facilities first, so the window's own scripts see the page as the
  // facilities left it.
  for (const Facility& facility : app.facilities) add_main_frame_script(manager.get(), facility.page_script);
  for (std::string_view script : spec.main_frame_scripts) add_main_frame_script(manager.get(), script);

  auto settings = default_settings();
  auto* view = g_object_new(WEBKIT_TYPE_WEB_VIEW,                              //
                            "network-session", app.network_session.get(),     //
                            "web-context", app.web_context.get(),             //
                            "user-content-manager", manager.get(),            //
                            "settings", settings.get(),                       //
                            nullptr);
  state.web_view = GRef<WebKitWebView>::adopt(WEBKIT_WEB_VIEW(view));
}

}  // namespace shell
