#include "user_script.hpp"

#include <string>

#include "toolkit/gref.hpp"

namespace shell {

void add_document_start_script(WebKitUserContentManager* manager, std::string_view source,
                               WebKitUserContentInjectedFrames frames, const char* world) {
  const std::string text(source);
  const GUnique<WebKitUserScript> script(
      world ? webkit_user_script_new_for_world(text.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                               world, nullptr, nullptr)
            : webkit_user_script_new(text.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr,
                                     nullptr));
  webkit_user_content_manager_add_script(manager, script.get());
}

}  // namespace shell
