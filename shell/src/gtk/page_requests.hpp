// What the web view would show on a page's behalf, decided on purpose: no
// print dialog, no permission prompt, no notification. What stays with the
// web view's own handling (file chooser, script dialogs, colour and option
// pop-ups, element full screen) is listed with the reasons in
// docs/page-ui.md.
#pragma once

#include <webkit/webkit.h>

namespace shell {

void refuse_page_requests(WebKitWebView* view);

}  // namespace shell
