#include "handles.hpp"

#include "toolkit/native.hpp"

namespace shell {

GtkApplication* NativeAccess::application(const AppHandle& app) noexcept { return Handles::application(app); }
GtkWindow* NativeAccess::window(const WindowRef& window) noexcept { return Handles::window(window); }
WebKitWebView* NativeAccess::web_view(const WebViewRef& view) noexcept { return Handles::web_view(view); }

}  // namespace shell
