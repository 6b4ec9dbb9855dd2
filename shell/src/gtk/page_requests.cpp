#include "page_requests.hpp"

namespace shell {
namespace {

// window.print() and every other print a page starts: handled, so WebKit
// shows no dialog and starts no job; the page carries on.
gboolean on_print(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }

// Every kind WebKit asks about (geolocation, notifications, camera and
// microphone, display capture, clipboard, pointer lock, device information,
// website data access, media keys, missing media plug-ins, and any kind a
// later WebKit adds) is refused without asking: the app grants pages
// nothing.
gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

// The Permissions API's query, so that a page does not ask in vain.
gboolean on_query_permission_state(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer) {
  webkit_permission_state_query_finish(query, WEBKIT_PERMISSION_STATE_DENIED);
  return TRUE;
}

// Unreachable while notification permission is refused; should WebKit ever
// get that far, nothing is shown either.
gboolean on_show_notification(WebKitWebView*, WebKitNotification*, gpointer) { return TRUE; }

}  // namespace

void refuse_page_requests(WebKitWebView* view) {
  g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
  g_signal_connect(view, "query-permission-state", G_CALLBACK(on_query_permission_state), nullptr);
  g_signal_connect(view, "show-notification", G_CALLBACK(on_show_notification), nullptr);
}

}  // namespace shell
