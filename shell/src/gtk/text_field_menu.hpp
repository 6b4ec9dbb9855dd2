// The menu a text field keeps: WebKit's editing items and, on a misspelt
// word, its suggestions, and nothing more. WebKit also offers to ignore the
// word or learn it, and learning writes a personal dictionary into the
// user's folders; the app offers neither.
#pragma once

#include <webkit/webkit.h>

namespace shell {

void trim_text_field_menu(WebKitWebView* view);

}  // namespace shell
