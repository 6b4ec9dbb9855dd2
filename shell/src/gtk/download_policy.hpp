// Which loads become downloads.
//
// WebKit calls a download link (an <a download> it honours) a navigation and
// asks "decide-policy" about it like any link click; nothing in the decision
// tells it apart. The script in download_links.js reports such clicks from a
// script world the page cannot reach, and the policy handler answers the
// matching navigation decision with a download. Responses become downloads
// when the server asks for an attachment or the view cannot show them.
#pragma once

#include <webkit/webkit.h>

#include "policy.hpp"

namespace shell {

struct WindowState;

// Listens for download-link clicks in the window's web view, when the window
// saves downloads at all.
void watch_download_links(WindowState& state);

// Whether the navigation is a download link just clicked. Every navigation
// decision empties the list of clicked links, whatever it answers.
[[nodiscard]] bool take_download_link(WindowState& state, WebKitNavigationAction* action);

// Shown, saved through the download hook, or (without a hook) dropped.
[[nodiscard]] PolicyAnswer response_policy(const WindowState& state, WebKitResponsePolicyDecision* decision);

}  // namespace shell
