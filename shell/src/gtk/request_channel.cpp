// The request channel on WebKitGTK.
//
// Why a script world of the shell's own: a message handler registered in the
// page's default world is reachable from every frame, cross-origin and
// sandboxed ones included, and the handler cannot tell who sent a message, so
// whatever a grant allowed the top-level page would be open to everything it
// embeds. Registered in a named world, the handler is invisible to the page's
// scripts and to every frame; only the channel's own script, injected into
// that world of the top-level document alone, can post to it. That script
// states the document's address itself, where no page script can alter it,
// and pages reach it through DOM events on the top-level window, which a
// cross-origin or sandboxed frame cannot dispatch. The page sees no global
// object of the shell's either.
//
// Whatever arrives, the answer is a refusal: the handler has no path that
// acts on a message, it only returns the refusal's text as an error.
#include "request_channel.hpp"

#include <memory>
#include <string>

#include "shell/gref.hpp"
#include "shell/request_channel.hpp"
#include "user_script.hpp"

namespace shell {

extern const std::string_view REQUEST_CHANNEL_SCRIPT;  // generated from request_channel.js

namespace {

constexpr char kWorld[] = "brisvelde-shell";
constexpr char kHandler[] = "channel";

struct Endpoint {
  std::string window_label;
  const GrantTable* grants;
};

const GrantTable& nothing_granted() {
  static const GrantTable table;
  return table;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  const auto& endpoint = *static_cast<const Endpoint*>(data);
  std::string message;
  try {
    std::string text;
    if (jsc_value_is_string(value)) text = GUnique<char>(jsc_value_to_string(value)).get();
    message = answer_message(text, endpoint.window_label, *endpoint.grants).message;
  } catch (...) {
    message = INVALID_REQUEST_MESSAGE;
  }
  webkit_script_message_reply_return_error_message(reply, message.c_str());
  return TRUE;
}

}  // namespace

void install_request_channel(WebKitUserContentManager* manager, const GrantTable* grants,
                             std::string_view window_label) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandler, kWorld);
  auto endpoint = std::make_unique<Endpoint>(Endpoint{std::string(window_label), grants ? grants : &nothing_granted()});
  g_signal_connect_data(
      manager, (std::string("script-message-with-reply-received::") + kHandler).c_str(), G_CALLBACK(on_message),
      endpoint.release(), [](gpointer data, GClosure*) { delete static_cast<Endpoint*>(data); }, G_CONNECT_DEFAULT);

  add_document_start_script(manager, REQUEST_CHANNEL_SCRIPT, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, kWorld);
}

}  // namespace shell
