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
#include "channel_handler.hpp"

#include <string>

#include "shell/request_channel.hpp"
#include "toolkit/gref.hpp"
#include "toolkit/guard.hpp"
#include "user_script.hpp"
#include "window_state.hpp"

namespace shell {

extern const std::string_view REQUEST_CHANNEL_SCRIPT;  // generated from request_channel.js

namespace {

constexpr char kWorld[] = "brisvelde-shell";
constexpr char kHandler[] = "channel";

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  const auto& state = *static_cast<const WindowState*>(data);
  // Every message gets an answer, a refusal; when answering fails, the
  // generic one.
  const std::string message = guarded("request channel", std::string(INVALID_REQUEST_MESSAGE), [&] {
    std::string text;
    if (jsc_value_is_string(value)) text = GUnique<char>(jsc_value_to_string(value)).get();
    return answer_message(text, state.label, *state.grants).message;
  });
  webkit_script_message_reply_return_error_message(reply, message.c_str());
  return TRUE;
}

}  // namespace

void install_request_channel(WindowState& state, WebKitUserContentManager* manager) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandler, kWorld);
  state.connections.push_back(connect_signal(
      manager, (std::string("script-message-with-reply-received::") + kHandler).c_str(), on_message, &state));

  add_document_start_script(manager, REQUEST_CHANNEL_SCRIPT, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, kWorld);
}

}  // namespace shell
