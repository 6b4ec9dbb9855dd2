// Adds a script that runs at document start to a view's content manager,
// which keeps its own reference: the script is not held past the call.
#pragma once

#include <webkit/webkit.h>

#include <string_view>

namespace shell {

// `world` null: the page's own world.
void add_document_start_script(WebKitUserContentManager* manager, std::string_view source,
                               WebKitUserContentInjectedFrames frames, const char* world = nullptr);

}  // namespace shell
